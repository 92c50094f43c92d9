/*
 * Watches an object's x and fires a stored callback once it passes a target.
 */
#include "player/check_reach_destination.h"

#include "engine/core/transform.h"

namespace quillbox {

void CheckReachDestination::StartCheckDestination(engine::Vector3 pos, engine::Callback<> onReachDestination) {
  isCheck = true;
  destination = pos;
  OnReachDesination = std::move(onReachDestination);
}

void CheckReachDestination::Update() {
  // The comparison is strict: with a destination x of 10, the object must be beyond 10.
  if (!isCheck || !(transform().position().x > destination.x)) return;
  isCheck = false;
  OnReachDesination();
}

}  // namespace quillbox
