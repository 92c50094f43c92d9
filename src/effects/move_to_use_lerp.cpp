/*
 * Steps the object towards where its target stands now, so a moving target is followed. StartMove
 * stores the goal and arms canMove; Update does nothing until then and disarms it on arrival or
 * when the target is gone.
 */
#include "effects/move_to_use_lerp.h"

#include <cmath>

#include "engine/base/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace quillbox {

void MoveToUseLerp::StartMove(engine::Transform* targetPos, float speedToMove, engine::Callback<> OnComplete) {
  target = targetPos ? &targetPos->gameObject() : nullptr;
  speed = speedToMove;
  OnFinishMove = std::move(OnComplete);
  canMove = static_cast<bool>(target);
}

void MoveToUseLerp::Update() {
  if (!canMove) return;
  engine::GameObject* goal = target.Get();
  if (!goal) {
    canMove = false;
    return;
  }
  const engine::Vector3 to = goal->transform().position();
  const engine::Vector3 now =
      engine::Vector3::MoveTowards(transform().position(), to, speed * engine::Time::deltaTime());
  transform().SetPosition(now);
  const engine::Vector3 d = to - now;
  // On the target the direction is zero, so the last heading is kept rather than snapping to angle
  // 0.
  if (d.x != 0 || d.y != 0)
    transform().SetRotation(engine::Quaternion::AngleZ(std::atan2(d.y, d.x) * engine::kRad2Deg));
  if (engine::Vector3::Distance(now, to) < ARRIVE_DISTANCE) {
    // Cleared before the callback, so whatever the handler sets in canMove stands.
    canMove = false;
    OnFinishMove();
  }
}

}  // namespace quillbox
