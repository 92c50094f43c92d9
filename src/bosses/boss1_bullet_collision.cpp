/*
 * Spends a bullet on its first collision and sees to its removal. Ground contact frees and times
 * the burst effect, plays its sound and starts the coroutine that destroys the bullet. After other
 * contacts the height check in Update does the removal.
 */
#include "bosses/boss1_bullet_collision.h"

#include "bosses/boss_sounds.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/render/sprite_renderer.h"
#include "player/player_controller.h"

namespace quillbox {

// Falls back to this object when it has no parent, so a removal has a target either way.
engine::GameObject& Boss1BulletCollision::Root() const {
  engine::Transform* parent = transform().parent();
  return parent ? parent->gameObject() : gameObject();
}

void Boss1BulletCollision::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.collider) return;
  engine::GameObject& other = collision.collider->gameObject();
  if (other.layer() == engine::Layers::NameToLayer(LAYER_GROUND)) {
    if (effect) {
      // The burst stays where the bullet landed while the spent bullet drops on through.
      effect->transform().SetParent(nullptr, true);
      effect->SetActive(true);
      // Once detached, the effect no longer goes with the bullet's root, so it needs its own timed
      // removal.
      world().Destroy(effect.Get(), DESTROY_AFTER_LANDING);
    }
    PlayBossSound(BossSound::Burst);
    StartCoroutine(WaitToDestroy(), "WaitToDestroy");
  }
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
  if (auto* player = other.GetComponentInParent<PlayerController>()) player->PlayerDie(false);
}

engine::Routine Boss1BulletCollision::WaitToDestroy() {
  co_await engine::WaitForSeconds{DESTROY_AFTER_LANDING};
  world().Destroy(&Root());
}

void Boss1BulletCollision::Update() {
  if (transform().position().y < FALL_OUT_HEIGHT) world().Destroy(&Root());
}

}  // namespace quillbox
