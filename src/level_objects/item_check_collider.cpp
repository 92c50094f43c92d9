/*
 * Handles trigger and solid touches through the same PickUp steps.
 */
#include "level_objects/item_check_collider.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "player/player_controller.h"

namespace quillbox {

void ItemCheckCollider::PickUp(PlayerController& player) {
  if (isAllowShowEffect_ && effect) effect->SetActive(true);
  if (item.type == TypeItem::Spring) {
    if (auto* anim = GetComponentInParent<engine::Animator>()) anim->SetTrigger("IsJump");
  } else {
    Consume();
  }
  // The item can still be read after Consume, because the object lives until the end of the frame.
  player.PlayerCollisionItem(item);
}

}  // namespace quillbox
