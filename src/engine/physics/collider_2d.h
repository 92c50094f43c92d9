#pragma once
// Base of the 2D colliders. A collider joins the body of the nearest enabled Rigidbody2D on its
// object or above it (so colliders on children make one compound body). With none above it is
// static: it has a body of its own that follows its transform, so tweened obstacles collide
// where they are drawn. A trigger (isTrigger) reports overlaps and pushes nothing.
//
// Fixtures exist while the collider is enabled and active: disabling it takes effect at once,
// including for contact reports of the current step not yet delivered.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/body_link.h"
#include "engine/physics/shape_geometry.h"
#include "engine/serialization/field_declaration.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

// Surface of a collider. Touching pairs use the geometric mean of their frictions and the larger
// bounciness.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, friction);
    QB_FIELD(v, bounciness);
  }
};

// An axis-aligned box in world units.
struct Bounds2D {
  Vector2 min;
  Vector2 max;

  Vector2 center() const { return (min + max) * 0.5f; }
  Vector2 size() const { return max - min; }
  Vector2 extents() const { return size() * 0.5f; }
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Collider2D : public Component {
  QB_COMPONENT(Collider2D, engine::Component)

 public:
  Vector2 offset() const { return offset_; }
  // Rebuilds the fixtures at once; contacts that go on touching are not reported again.
  void SetOffset(Vector2 offset);
  bool isTrigger() const { return isTrigger_; }
  // Pairs already touching are reported again, as the new kind of contact.
  void SetIsTrigger(bool trigger);
  const PhysicsMaterial2D& material() const { return material_; }
  // Applies to contacts already touching as well.
  void SetMaterial(const PhysicsMaterial2D& material);

  // The body this collider is part of, or null for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // Box around the collider where physics last placed it; a point at the object while the
  // collider is disabled.
  Bounds2D bounds() const;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, offset_);
    QB_FIELD(v, isTrigger_);
    QB_FIELD(v, material_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The collider's shapes in its object's local space, offset included.
  virtual void BuildShapes(ShapeList& out) const = 0;
  // Shape settings changed: rebuilds the fixtures at once (contacts that go on are not
  // reported again).
  void ShapeChanged();

 private:
  friend class PhysicsSystem;
  friend class ContactTracker;

  Vector2 offset_{};
  bool isTrigger_ = false;
  PhysicsMaterial2D material_;

  // Owned by the physics system while the collider is enabled.
  PhysicsSystem* system_ = nullptr;
  Rigidbody2D* attached_ = nullptr;
  b2Body* hostBody_ = nullptr;
  detail::BodyLink hostLink_;
  std::vector<b2Fixture*> fixtures_;
  int layer_ = 0;
  std::uint64_t chainSignature_ = 0;
  Affine2D shapeMap_;
  bool orphaned_ = false;           // its body went away; it attaches anew before the next step
  bool hostMoving_ = false;         // its own body was given a velocity to reach its transform
  bool syncPending_ = false;        // a transform of its chain changed since its last sync
  std::uint32_t hostBornStep_ = 0;  // moves before that step are its placement, not motion
  size_t systemSlot_ = SIZE_MAX;    // its place in the system's collider list
};

}  // namespace engine
