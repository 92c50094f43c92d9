#pragma once
// A simulated 2D body. Its colliders are the enabled colliders on its object and its children
// (down to the next Rigidbody2D). After each physics step the body writes its position (and
// its rotation, unless frozen) to the transform; when game code moves the transform, the body
// is moved there at the next step, keeping its velocity.
//
// Dynamic bodies fall and are pushed; kinematic bodies move only by their velocity and push
// dynamic ones; static bodies stay where their transform puts them.
//
// Drawing between steps: with `interpolate` on, a renderer draws the body (and everything
// under it) at InterpolatedPosition(Physics2D::InterpolationAlpha()), i.e. shifted by
// InterpolationOffset(alpha) from the transform, so motion is smooth at any display rate.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/body_link.h"
#include "engine/physics/shape_geometry.h"
#include "engine/serialization/field_declaration.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsSystem;

enum class RigidbodyType2D : int { Dynamic = 0, Kinematic = 1, Static = 2 };
// Force: applied over the next step (a push). Impulse: changes the velocity at once.
enum class ForceMode2D : int { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
  QB_COMPONENT(Rigidbody2D, engine::Component)

 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // Kinematic, or back to dynamic.
  void SetIsKinematic(bool kinematic);

  // World units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // The body's mass whatever its colliders' sizes (1 by default).
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  // A body that is not simulated neither moves nor touches anything, and queries miss it.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);
  bool interpolate() const { return interpolate_; }
  void SetInterpolate(bool interpolate) { interpolate_ = interpolate; }

  // Pose of the body as of the last step or move.
  Vector2 position() const;
  float rotation() const;  // degrees

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

  // alpha in [0, 1]: how far the frame is between the previous step and the last one.
  Vector3 InterpolatedPosition(float alpha) const;
  Vector2 InterpolationOffset(float alpha) const;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, bodyType_);
    QB_FIELD(v, mass_);
    QB_FIELD(v, gravityScale_);
    QB_FIELD(v, freezeRotation_);
    QB_FIELD(v, simulated_);
    QB_FIELD(v, interpolate_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  // Box2D sets a mass from the fixtures' areas; this keeps the authored one.
  void ApplyMass();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  float gravityScale_ = 1;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  bool interpolate_ = false;
  // Kept while there is no Box2D body yet.
  Vector2 velocity_{};
  float angularVelocity_ = 0;

  // Owned by the physics system while the component is enabled.
  PhysicsSystem* system_ = nullptr;
  b2Body* body_ = nullptr;
  detail::BodyLink link_;
  std::vector<Collider2D*> colliders_;
  std::uint64_t chainSignature_ = 0;
  unsigned shapeEpoch_ = 0;  // bumped when its transform turns or scales (colliders re-map)
  Quaternion rotationSeen_;
  Vector3 scaleSeen_{1, 1, 1};
  Pose2D written_;  // the pose last given to or taken from the transform
  Vector2 previousPosition_{};
  Vector2 currentPosition_{};
};

}  // namespace engine
