/*
 * Turns the first contact with a boss into one damage report and takes the weapon out of the
 * scene.
 */
#include "bosses/wapons_collision.h"

#include "bosses/boss1_controller.h"
#include "bosses/boss_sounds.h"
#include "bosses/load_data_boss.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"

namespace quillbox {

void WaponsCollision::OnTriggerEnter2D(engine::Collider2D& other) {
  Boss1Controller* boss = other.gameObject().GetComponentInParent<Boss1Controller>();
  if (!boss) return;
  // Off before the damage is dealt, so that a boss with several colliders is not hit twice by one
  // throw.
  if (auto* own = GetComponent<engine::Collider2D>()) own->SetEnabled(false);
  PlayBossSound(BossSound::Hit);
  if (auto* health = boss->GetComponent<LoadDataBoss>()) health->OnBossCollision(Dame());
  engine::Transform* parent = transform().parent();
  world().Destroy(parent ? &parent->gameObject() : &gameObject());
}

}  // namespace quillbox
