// Queries against where the last step left the colliders: overlaps, rays and a collider's
// bounds.
#include <box2d/box2d.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/physics/box2d_math.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {
constexpr float kMaxRayLength = 1e5f;

// A shape's box as Box2D's ComputeAABB makes it; a circle's worked out here, to the same bits,
// without a call into the library for each of the many probes a frame asks.
b2AABB BoxOf(const b2Shape& shape, const b2Transform& xf) {
  b2AABB box;
  if (shape.GetType() != b2Shape::e_circle) {
    shape.ComputeAABB(&box, xf, 0);
    return box;
  }
  const auto& circle = static_cast<const b2CircleShape&>(shape);
  const b2Vec2 p = xf.p + b2Mul(xf.q, circle.m_p);
  box.lowerBound.Set(p.x - circle.m_radius, p.y - circle.m_radius);
  box.upperBound.Set(p.x + circle.m_radius, p.y + circle.m_radius);
  return box;
}
}  // namespace

// World-space box around the collider's fixtures. Without any, it is a box of no size at the
// transform's position.
Bounds2D PhysicsSystem::BoundsOf(const Collider2D& c) {
  AttachOrphans();
  if (c.fixtures_.empty()) {
    const Vector3 p = c.transform().position();
    return {{p.x, p.y}, {p.x, p.y}};
  }
  // Starts inside out, so the first shape sets both corners: a circle at (2, 3) with radius 1
  // gives (1, 2) to (3, 4).
  Bounds2D box{{kMaxRayLength, kMaxRayLength}, {-kMaxRayLength, -kMaxRayLength}};
  auto add = [&box](const b2Vec2& p, float r) {
    box.min = {std::min(box.min.x, p.x - r), std::min(box.min.y, p.y - r)};
    box.max = {std::max(box.max.x, p.x + r), std::max(box.max.y, p.y + r)};
  };
  for (const b2Fixture* f : c.fixtures_) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_polygon) {
      // Without Box2D's skin around polygons: the box the author drew.
      const auto* polygon = static_cast<const b2PolygonShape*>(shape);
      for (int i = 0; i < polygon->m_count; ++i) add(b2Mul(xf, polygon->m_vertices[i]), 0);
    } else {
      // BuildFixtures makes only polygons and circles, so what is not a polygon can be cast to a
      // circle.
      add(b2Mul(xf, static_cast<const b2CircleShape*>(shape)->m_p), shape->m_radius);
    }
  }
  return box;
}

template <class Visit>
void PhysicsSystem::QueryShape(const b2Shape& shape, const b2Transform& xf, LayerMask mask, Visit&& visit) {
  AttachOrphans();
  const b2AABB box = BoxOf(shape, xf);
  // The list's memory is kept from one query to the next; queries are asked many times a frame.
  detail::FixtureCollector query;
  query.found = std::move(queryScratch_);
  query.found.clear();
  world_->QueryAABB(&query, box);
  for (b2Fixture* f : query.found) {
    Collider2D* c = ColliderOf(f);
    if (!mask.Contains(c->layer_) || (f->IsSensor() && !queriesHitTriggers_)) continue;
    if (!b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) continue;
    if (!visit(c)) break;
  }
  queryScratch_ = std::move(query.found);
}

Collider2D* PhysicsSystem::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
  b2CircleShape circle;
  // A negative radius counts as 0, which tests a single point.
  circle.m_radius = std::max(radius, 0.0f);
  b2Transform xf(ToBox2D(center), b2Rot(0));
  Collider2D* hit = nullptr;
  QueryShape(circle, xf, mask, [&](Collider2D* c) {
    hit = c;
    return false;
  });
  return hit;
}

std::vector<Collider2D*> PhysicsSystem::OverlapCircleAll(Vector2 center, float radius, LayerMask mask) {
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 0.0f);
  b2Transform xf(ToBox2D(center), b2Rot(0));
  std::vector<Collider2D*> hits;
  QueryShape(circle, xf, mask, [&](Collider2D* c) {
    // A capsule can be three fixtures, so the same collider may turn up repeatedly.
    if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
    return true;
  });
  return hits;
}

Collider2D* PhysicsSystem::OverlapBox(Vector2 center, Vector2 size, float angleDegrees, LayerMask mask) {
  b2PolygonShape box;
  // SetAsBox takes half-sizes: (2, 1) gives 1 and 0.5. The lower limit keeps a box of zero width
  // or height a valid polygon.
  box.SetAsBox(std::max(size.x * 0.5f, detail::kMinExtent), std::max(size.y * 0.5f, detail::kMinExtent));
  b2Transform xf(ToBox2D(center), b2Rot(angleDegrees * kDeg2Rad));
  Collider2D* hit = nullptr;
  QueryShape(box, xf, mask, [&](Collider2D* c) {
    hit = c;
    return false;
  });
  return hit;
}

// Collects candidates only, with no exact shape test. `out` is emptied but its memory reused. The
// trigger setting is applied here and not again in OverlapCircleAmong, so changing it later does
// not affect a list already collected.
void PhysicsSystem::FixturesInBox(Vector2 min, Vector2 max, LayerMask mask, std::vector<b2Fixture*>& out) {
  AttachOrphans();
  detail::FixtureCollector query;
  query.found = std::move(out);
  query.found.clear();
  b2AABB box;
  box.lowerBound = ToBox2D(min);
  box.upperBound = ToBox2D(max);
  world_->QueryAABB(&query, box);
  // A fixture of several children is reported once per child: keep it once.
  std::erase_if(query.found, [&](const b2Fixture* f) {
    return !mask.Contains(ColliderOf(f)->layer_) || (f->IsSensor() && !queriesHitTriggers_);
  });
  // Sorting by address only brings duplicates together for unique; the order means nothing else.
  std::sort(query.found.begin(), query.found.end());
  query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
  out = std::move(query.found);
}

bool PhysicsSystem::OverlapCircleAmong(const std::vector<b2Fixture*>& fixtures, Vector2 center, float radius,
                                       LayerMask mask) const {
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 0.0f);
  const b2Transform xf(ToBox2D(center), b2Rot(0));
  b2AABB probe = BoxOf(circle, xf);
  // Box2D counts shapes closer than a few millionths of a unit as touching; a fixture whose
  // box stays farther than this from the circle's box cannot touch it.
  constexpr float kSlack = 1e-3f;
  probe.lowerBound -= b2Vec2(kSlack, kSlack);
  probe.upperBound += b2Vec2(kSlack, kSlack);
  for (b2Fixture* f : fixtures) {
    if (!mask.Contains(ColliderOf(f)->layer_)) continue;
    if (f->GetShape()->GetChildCount() == 1 && !b2TestOverlap(f->GetAABB(0), probe)) continue;
    if (b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) return true;
  }
  return false;
}

RaycastHit2D PhysicsSystem::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
  AttachOrphans();
  const Vector2 dir = direction.Normalized();
  const float length = std::min(distance, kMaxRayLength);
  // No direction, or a distance that is zero, negative or NaN, hits nothing. The negated
  // comparison is what catches NaN.
  if (dir == Vector2{} || !(length > 0)) return {};
  // Box2D reports fixtures in no order of distance. Returning the fraction cuts the ray there, so
  // each later hit is nearer and the last one kept is the nearest. After a hit at 0.5 of a 10-unit
  // ray, only the first 5 units are still searched.
  struct Ray final : b2RayCastCallback {
    std::function<bool(const b2Fixture*)> accept;
    RaycastHit2D best;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      if (!accept(f)) return -1;  // look on through it
      best = {ColliderOf(f), FromBox2D(point), FromBox2D(normal), 0, fraction};
      return fraction;
    }
  } ray;
  ray.accept = [&](const b2Fixture* f) {
    return mask.Contains(ColliderOf(f)->layer_) && (!f->IsSensor() || queriesHitTriggers_);
  };
  world_->RayCast(&ray, ToBox2D(origin), ToBox2D(origin + dir * length));
  // The direction was normalized, so a fraction of the ray times its length is a distance in world
  // units: 0.5 of 10 is 5.
  if (ray.best) ray.best.distance = ray.best.fraction * length;
  return ray.best;
}

}  // namespace engine
