// Static colliders are not read again each step: the transforms of their chains tell the system
// when they change, and only the colliders under a changed one are synced.
#include <utility>

#include "engine/core/game_object.h"
#include "engine/physics/physics_system.h"

namespace engine {

void PhysicsSystem::WatchChain(Collider2D& c) {
  for (Transform* t = &c.transform(); t; t = t->parent()) {
    if (t->watcher() == this) continue;
    t->SetWatcher(this);
    watched_.emplace(t, 0);
  }
}

void PhysicsSystem::TransformTouched(Transform& t) {
  auto it = watched_.find(&t);
  if (it == watched_.end() || it->second == syncRound_) return;
  it->second = syncRound_;
  FlagStaticColliders(t);
}

void PhysicsSystem::TransformGone(Transform& t) { watched_.erase(&t); }

void PhysicsSystem::FlagStaticColliders(Transform& t) {
  for (const auto& comp : t.gameObject().components()) {
    if (!comp || !comp->IsA<Collider2D>()) continue;
    auto& c = static_cast<Collider2D&>(*comp);
    if (c.system_ == this) c.syncPending_ = true;
  }
  for (Transform* child : t.children()) FlagStaticColliders(*child);
}

}  // namespace engine
