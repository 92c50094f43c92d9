// Trigger overlaps between bodies Box2D never pairs: kinematic against static or kinematic
// (a tweened weapon against a tweened boss). Static against static stays quiet.
#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_system.h"

namespace engine {

void PhysicsSystem::EndOverlaps(const b2Body* body, const Collider2D* collider) {
  for (size_t i = 0; i < overlaps_.size();) {
    const Overlap o = overlaps_[i];
    const bool involved = body ? (o.a->GetBody() == body || o.b->GetBody() == body)
                               : (ColliderOf(o.a) == collider || ColliderOf(o.b) == collider);
    if (!involved) {
      ++i;
      continue;
    }
    overlaps_[i] = overlaps_.back();
    overlaps_.pop_back();
    tracker_->EndOverlap(*ColliderOf(o.a), *ColliderOf(o.b));
  }
}

void PhysicsSystem::FindTriggerOverlaps() {
  // Static against static never meets: colliders that never moved (level pieces laid over
  // each other) stay quiet, as in Box2D.
  auto nonDynamic = [](const b2Body* b) { return b->GetType() != b2_dynamicBody && b->IsEnabled(); };
  auto overlapping = [&](b2Fixture* a, b2Fixture* b) {
    const b2Body* ba = a->GetBody();
    const b2Body* bb = b->GetBody();
    return nonDynamic(ba) && nonDynamic(bb) &&
           (ba->GetType() == b2_kinematicBody || bb->GetType() == b2_kinematicBody) &&
           (a->IsSensor() || b->IsSensor()) && tracker_->Collides(*ColliderOf(a), *ColliderOf(b)) &&
           b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, a->GetBody()->GetTransform(),
                         b->GetBody()->GetTransform());
  };

  // Pairs that touched: still?
  for (size_t i = 0; i < overlaps_.size();) {
    const Overlap o = overlaps_[i];
    if ((!IsDirty(o.a->GetBody()) && !IsDirty(o.b->GetBody())) || overlapping(o.a, o.b)) {
      ++i;
      continue;
    }
    overlaps_[i] = overlaps_.back();
    overlaps_.pop_back();
    tracker_->EndOverlap(*ColliderOf(o.a), *ColliderOf(o.b));
  }

  // New pairs around what moved or changed.
  detail::FixtureCollector query;
  for (b2Body* body : dirty_) {
    if (!nonDynamic(body) || body->GetType() == b2_staticBody) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      query.found.clear();
      world_->QueryAABB(&query, f->GetAABB(0));
      for (b2Fixture* g : query.found) {
        if (g->GetBody() == body || !overlapping(f, g)) continue;
        const bool known = std::any_of(overlaps_.begin(), overlaps_.end(), [&](const Overlap& o) {
          return (o.a == f && o.b == g) || (o.a == g && o.b == f);
        });
        if (known) continue;
        overlaps_.push_back({f, g});
        tracker_->BeginOverlap(*ColliderOf(f), *ColliderOf(g));
      }
    }
  }
  dirty_.clear();
}

}  // namespace engine
