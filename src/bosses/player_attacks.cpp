/*
 * Throws a copy of the carried weapon at the spot where the boss stands. Attack sets the copy's
 * place, angle and damage, then a tween flies it; WaponsCollision handles a hit on the way and
 * OnFinishMove clears up a throw that arrives.
 */
#include "bosses/player_attacks.h"

#include <cmath>

#include "bosses/boss1_controller.h"
#include "bosses/boss_sounds.h"
#include "bosses/wapons_collision.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace quillbox {

using engine::GameObject;
using engine::Vector3;

void PlayerAttacks::Attack() {
  const Boss1Controller* boss = world().FindObjectOfType<Boss1Controller>();
  const PlayerLoadData* loaded = data ? data.Get() : GetComponent<PlayerLoadData>();
  if (!boss || !loaded || !loaded->Wapons()) return;
  const Vector3 target = boss->transform().position();
  const Vector3 from = transform().position();
  const engine::Vector2 d{target.x - from.x, target.y - from.y};

  GameObject* copy = world().Instantiate(*loaded->Wapons());
  copy->transform().SetPosition(from);
  // The angle is measured from the x axis: a boss 3 units right and 3 up gives atan2(3, 3), which
  // is 45 degrees.
  copy->transform().SetRotation(engine::Quaternion::Euler(0, 0, std::atan2(d.y, d.x) * engine::kRad2Deg));
  const std::int32_t dame = loaded->Dame();
  if (auto* weapon = copy->GetComponentInChildren<WaponsCollision>(true)) weapon->SetDame(dame);
  engine::Trace::Emit("weapon_throw", {{"damage", dame}});
  PlayBossSound(BossSound::Throw);

  // Bound to the copy: the throw ends the same whether or not the thrower is still there.
  const engine::Ref<GameObject> thrown(copy);
  engine::Tween::Move(copy, target, FLIGHT_TIME).OnComplete(engine::Bind(copy, [thrown] {
    OnFinishMove(thrown.Get());
  }));
}

void PlayerAttacks::OnFinishMove(GameObject* obj) {
  // A hit during the flight destroys the weapon, so the reference may be null by now.
  if (!obj) return;
  if (auto* sprite = obj->GetComponentInChildren<engine::SpriteRenderer>(true)) sprite->SetEnabled(false);
  obj->world().Destroy(obj, MISSED_REMOVE_AFTER);
}

}  // namespace quillbox
