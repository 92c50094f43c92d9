#include "engine/physics/physics_2d.h"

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

float Physics2D::InterpolationAlpha() {
  World* world = World::Current();
  return world ? world->fixedStepAlpha() : 1.0f;
}

}  // namespace engine
