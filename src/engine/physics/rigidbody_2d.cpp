/*
 * Holds a body's settings in the component and passes changes on to Box2D while a body exists.
 * Without one, setters only store their value and getters fall back on the stored fields or the
 * transform. Angles are degrees here and radians in Box2D, converted at each crossing.
 */
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/box2d_math.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {
constexpr float kMinMass = 1e-4f;
}  // namespace

void Rigidbody2D::OnEnable() {
  if (auto* system = world().GetSystem<PhysicsSystem>()) system->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  // system_ is null once the PhysicsSystem has been destroyed; there is no body left to remove
  // then.
  if (system_) system_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  // The system is called while bodyType_ still holds the old type.
  if (system_)
    system_->ChangeBodyType(*this, type);
  else
    bodyType_ = type;
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vector2 Rigidbody2D::velocity() const { return body_ ? FromBox2D(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(ToBox2D(velocity));
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = std::max(mass, kMinMass);
  ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!body_) return;
  body_->SetFixedRotation(freeze);
  // Box2D recomputes the mass from the fixtures when fixed rotation changes, so the authored mass
  // must be put back.
  ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (system_)
    system_->ChangeSimulated(*this, simulated);
  else
    simulated_ = simulated;
}

Vector2 Rigidbody2D::position() const {
  if (body_) return FromBox2D(body_->GetPosition());
  const Vector3 p = transform().position();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg : PoseOf(transform()).angle * kRad2Deg;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // A force on a body that is missing or not dynamic is dropped, not kept for later.
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(ToBox2D(force), true);
  else
    body_->ApplyForceToCenter(ToBox2D(force), true);
}

Vector3 Rigidbody2D::InterpolatedPosition(float alpha) const {
  const Vector3 p = transform().position();
  if (!interpolate_ || !body_) return p;
  // With x going from 2 to 4, alpha 0.25 gives 2.5; if the transform is at 4, InterpolationOffset
  // returns -1.5.
  const Vector2 q = Vector2::Lerp(previousPosition_, currentPosition_, alpha);
  return {q.x, q.y, p.z};
}

Vector2 Rigidbody2D::InterpolationOffset(float alpha) const {
  const Vector3 drawn = InterpolatedPosition(alpha);
  const Vector3 p = transform().position();
  return {drawn.x - p.x, drawn.y - p.y};
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Starts again from the fixtures, so the inertia follows their present shapes.
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  // Fields reaches mass_ without passing through SetMass, so the floor is applied here too.
  const float mass = std::max(mass_, kMinMass);
  // Inertia about the origin scales with the mass when the shapes stay the same.
  if (data.mass > 0) data.I *= mass / data.mass;
  // Fixtures giving mass 4 and inertia 2, with mass_ 1, end as mass 1 and inertia 0.5.
  data.mass = mass;
  body_->SetMassData(&data);
}

}  // namespace engine
