/*
 * Forwards static physics calls to the PhysicsSystem of the current World, looked up anew on each
 * call. Without a world or system, setters do nothing, queries find nothing and getters fall back
 * to project settings or a fixed default. OverlapRegion instead keeps the system it found and
 * collects a box's fixtures once, to answer circle tests from that list.
 */
#include "engine/physics/physics_2d.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

PhysicsSystem* Physics2D::System() {
  World* world = World::Current();
  return world ? world->GetSystem<PhysicsSystem>() : nullptr;
}

Vector2 Physics2D::gravity() {
  PhysicsSystem* s = System();
  return s ? s->gravity() : PhysicsSettings::Project().gravity;
}

void Physics2D::SetGravity(Vector2 gravity) {
  if (PhysicsSystem* s = System()) s->SetGravity(gravity);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsSystem* s = System();
  return s ? !s->LayersCollide(layerA, layerB) : !PhysicsSettings::Project().matrix.Collides(layerA, layerB);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsSystem* s = System()) s->SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics2D::queriesHitTriggers() {
  PhysicsSystem* s = System();
  return !s || s->queriesHitTriggers();
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
  if (PhysicsSystem* s = System()) s->SetQueriesHitTriggers(hit);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, LayerMask layerMask) {
  PhysicsSystem* s = System();
  return s ? s->OverlapCircle(point, radius, layerMask) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, LayerMask layerMask) {
  PhysicsSystem* s = System();
  return s ? s->OverlapCircleAll(point, radius, layerMask) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, LayerMask layerMask) {
  PhysicsSystem* s = System();
  return s ? s->OverlapBox(point, size, angle, layerMask) : nullptr;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask) {
  PhysicsSystem* s = System();
  return s ? s->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

OverlapRegion::OverlapRegion(Vector2 min, Vector2 max, LayerMask layerMask)
    : system_(Physics2D::System()), min_(min), max_(max), mask_(layerMask) {
  // The list isn't refreshed later, so it stands for the fixtures found at construction.
  if (system_) system_->FixturesInBox(min, max, layerMask, fixtures_);
}

bool OverlapRegion::Circle(Vector2 point, float radius, LayerMask layerMask) const {
  if (!system_) return false;
  // With a radius of -1 and max_.x of 10, a point at 10.5 would otherwise pass the box test below.
  const float r = std::max(radius, 0.0f);
  const bool inside = point.x - r >= min_.x && point.y - r >= min_.y && point.x + r <= max_.x && point.y + r <= max_.y;
  // The list can answer only for circles wholly in the box and layers within mask_. With max_.x at
  // 10, a circle at 9 of radius 2 reaches 11 and goes to the system's full query; so does mask
  // 0b1000 against a region mask of 0b0110.
  if (!inside || (layerMask.value & ~mask_.value) != 0)
    return system_->OverlapCircle(point, radius, layerMask) != nullptr;
  return system_->OverlapCircleAmong(fixtures_, point, radius, layerMask);
}

float Physics2D::InterpolationAlpha() {
  World* world = World::Current();
  return world ? world->fixedStepAlpha() : 1.0f;
}

}  // namespace engine
