/*
 * Finds the character behind a physics contact and passes it to the matching hook; Consume takes
 * an object out of play.
 */
#include "level_objects/item_base.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "player/player_controller.h"

namespace quillbox {

PlayerController* PlayerOf(const engine::Collider2D& collider) {
  return collider.gameObject().GetComponentInParent<PlayerController>();
}

void ItemBase::OnTriggerEnter2D(engine::Collider2D& other) {
  if (PlayerController* player = PlayerOf(other)) OnPlayerTrigger(*player);
}

void ItemBase::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.collider) return;
  if (PlayerController* player = PlayerOf(*collision.collider)) OnPlayerCollision(*player);
}

void ItemBase::Consume() {
  // Destroy removes the object only at the end of the frame, so until then a live collider could
  // report a second touch.
  for (engine::Collider2D* c : gameObject().GetComponents<engine::Collider2D>()) c->SetEnabled(false);
  world().Destroy(&gameObject());
}

}  // namespace quillbox
