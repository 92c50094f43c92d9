/*
 * Counts touching fixture pairs per pair of colliders and queues one report when a count leaves
 * zero. Box2D contacts and the overlaps found by the physics system share the same Touch and
 * Untouch, so both obey the grace period. FinishStep must follow each step, because its counter is
 * what ages the remembered pairs.
 */
#include "engine/physics/contact_tracker.h"

#include "engine/physics/box2d_math.h"

namespace engine {

bool ContactTracker::Collides(const Collider2D& a, const Collider2D& b) const {
  return matrix_.Collides(a.layer_, b.layer_);
}

bool ContactTracker::ShouldCollide(b2Fixture* a, b2Fixture* b) { return Collides(*ColliderOf(a), *ColliderOf(b)); }

bool ContactTracker::Touch(const Collider2D& a, const Collider2D& b) {
  const PairKey key = Key(&a, &b);
  // With two fixtures of one collider on the same floor the count goes 1, 2, and only the first
  // may report.
  if (++touching_[key] > 1) return false;
  // A pair found in grace_ is resuming an earlier contact: its entry is used up and no report is
  // made.
  return grace_.erase(key) == 0;
}

void ContactTracker::Untouch(const Collider2D& a, const Collider2D& b) {
  const PairKey key = Key(&a, &b);
  auto it = touching_.find(key);
  if (it == touching_.end()) return;
  // The pair ends only when its last fixture contact does.
  if (--it->second > 0) return;
  touching_.erase(it);
  if (graceDepth_ > 0) grace_[key] = step_;
}

void ContactTracker::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D& a = *ColliderOf(fa);
  Collider2D& b = *ColliderOf(fb);
  if (!Touch(a, b)) return;
  ContactReport r;
  r.a = &a;
  r.b = &b;
  r.trigger = fa->IsSensor() || fb->IsSensor();
  b2Body* ba = fa->GetBody();
  b2Body* bb = fb->GetBody();
  // Triggers have no contact points, so their velocities are taken at the centre of A's body.
  b2Vec2 at = ba->GetWorldCenter();
  if (!r.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    r.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < r.pointCount; ++i) {
      r.points[i] = FromBox2D(wm.points[i]);
      r.separations[i] = wm.separations[i];
    }
    r.normal = FromBox2D(wm.normal);
    if (r.pointCount > 0) at = wm.points[0];
  }
  // Velocity at the point includes the body's spin, not just its linear motion.
  r.velocityA = FromBox2D(ba->GetLinearVelocityFromWorldPoint(at));
  r.velocityB = FromBox2D(bb->GetLinearVelocityFromWorldPoint(at));
  reports_.push_back(std::move(r));
}

void ContactTracker::EndContact(b2Contact* contact) {
  Untouch(*ColliderOf(contact->GetFixtureA()), *ColliderOf(contact->GetFixtureB()));
}

void ContactTracker::BeginOverlap(Collider2D& a, Collider2D& b) {
  if (!Touch(a, b)) return;
  ContactReport r;
  r.a = &a;
  r.b = &b;
  r.trigger = true;
  reports_.push_back(std::move(r));
}

void ContactTracker::EndOverlap(Collider2D& a, Collider2D& b) { Untouch(a, b); }

void ContactTracker::FinishStep() {
  ++step_;
  if (grace_.empty()) return;
  // A pair remembered at step 5 survives the count reaching 6 and is dropped at 7, after two steps
  // in which it could touch again.
  std::erase_if(grace_, [this](const auto& entry) { return entry.second + 1 < step_; });
}

}  // namespace engine
