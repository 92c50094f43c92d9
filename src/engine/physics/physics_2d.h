#pragma once
// Physics queries and settings of the current World, the way gameplay code asks for them:
//   if (Physics2D::OverlapCircle(feet, checkRadius, whatIsGround)) ...
// Queries see colliders where the last physics step left them. Returned colliders are valid for
// the current call only. In a World without physics every query finds nothing.

#include <vector>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_system.h"

namespace engine {

class Physics2D {
 public:
  // Every layer but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

  static Vector2 gravity();
  static void SetGravity(Vector2 gravity);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The first collider found overlapping the circle.
  static Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask layerMask = kDefaultRaycastLayers);
  // Every collider overlapping the circle, each once.
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                   LayerMask layerMask = kDefaultRaycastLayers);
  // The first collider found overlapping a box turned by `angle` degrees.
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, LayerMask layerMask = kDefaultRaycastLayers);
  // The nearest collider along the ray, within `distance`.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e5f,
                              LayerMask layerMask = kDefaultRaycastLayers);

  // Where the frame stands between the last fixed step and the next (0..1), for drawing
  // interpolated bodies: body->InterpolatedPosition(Physics2D::InterpolationAlpha()).
  static float InterpolationAlpha();

 private:
  static PhysicsSystem* System();
  friend class OverlapRegion;
};

// Many overlap tests inside one small box, as a character's probes ahead of it: the broad phase
// is asked once for the box and each test looks only at what it found. Each answer is
// Physics2D::OverlapCircle(...) != nullptr; a circle reaching out of the box is asked the full
// way. Valid until the next physics step or change of colliders.
//   OverlapRegion ahead(feet - Vector2{1, 1}, feet + Vector2{4, 4}, ground | deadly);
//   if (ahead.Circle(feet + Vector2{1, 0.5f}, 0.2f, deadly)) ...
class OverlapRegion {
 public:
  OverlapRegion(Vector2 min, Vector2 max, LayerMask layerMask);
  // `layerMask` within the region's.
  bool Circle(Vector2 point, float radius, LayerMask layerMask) const;

 private:
  PhysicsSystem* system_;
  Vector2 min_, max_;
  LayerMask mask_;
  std::vector<b2Fixture*> fixtures_;
};

}  // namespace engine
