// Keeping Box2D and the transforms in step: before a step, bodies and colliders whose
// transforms game code changed are moved (static colliders are carried to theirs with a
// velocity); after it, the bodies' poses are written back to their transforms.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/box2d_math.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {

// A static collider whose transform jumps further than this in one step is put there; slower
// moves carry it there with a velocity, so it pushes and carries what stands on it.
constexpr float kTeleportDistance = 1.0f;
constexpr float kTeleportAngle = 0.5f;  // radians
constexpr float kPoseEpsilon = 1e-5f;
constexpr float kMapEpsilon = 1e-5f;

float WrapAngle(float a) { return std::remainder(a, 2.0f * kPi); }

bool PoseDiffers(const Pose2D& a, const Pose2D& b) {
  return std::fabs(a.position.x - b.position.x) > kPoseEpsilon ||
         std::fabs(a.position.y - b.position.y) > kPoseEpsilon ||
         std::fabs(WrapAngle(a.angle - b.angle)) > kPoseEpsilon;
}

detail::BodyLink& LinkOf(const b2Body* body) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): Box2D keeps the owner as an integer
  return *reinterpret_cast<detail::BodyLink*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

}  // namespace

void PhysicsSystem::MarkDirty(b2Body* body) {
  detail::BodyLink& link = LinkOf(body);
  if (link.dirtyStep == step_) return;
  link.dirtyStep = step_;
  dirty_.push_back(body);
}

bool PhysicsSystem::IsDirty(const b2Body* body) const { return LinkOf(body).dirtyStep == step_; }

void PhysicsSystem::SyncBody(Rigidbody2D& rb) {
  Transform& t = rb.transform();
  const std::uint64_t signature = detail::ChainSignature(&t, nullptr, 0);
  if (signature == rb.chainSignature_) return;
  rb.chainSignature_ = signature;
  const Pose2D pose = PoseOf(t);
  if (PoseDiffers(pose, rb.written_)) {
    // Game code moved it: a teleport, velocity kept.
    rb.body_->SetTransform(ToBox2D(pose.position), pose.angle);
    rb.written_ = pose;
    rb.previousPosition_ = rb.currentPosition_ = pose.position;
    MarkDirty(rb.body_);
  }
  const Quaternion rotation = t.rotation();
  const Vector3 scale = t.lossyScale();
  if (!(rotation == rb.rotationSeen_) || !(scale == rb.scaleSeen_)) {
    rb.rotationSeen_ = rotation;
    rb.scaleSeen_ = scale;
    ++rb.shapeEpoch_;
  }
}

void PhysicsSystem::SyncCollider(Collider2D& c) {
  Transform& t = c.transform();
  c.syncPending_ = false;
  if (Rigidbody2D* rb = c.attached_) {
    const std::uint64_t signature = detail::AttachedSignature(c, *rb, rb->shapeEpoch_);
    if (signature == c.chainSignature_) return;
    c.chainSignature_ = signature;
    if (NearestBody(c.gameObject()) != rb) {
      DetachFromBody(c, true);
      AttachToBody(c);
      return;
    }
    const Affine2D m = LocalToFrame(t, PoseOf(rb->transform()));
    if (!m.Near(c.shapeMap_, kMapEpsilon)) {
      c.shapeMap_ = m;
      RebuildCollider(c, true);
    }
    return;
  }
  if (!c.hostBody_) return;
  const std::uint64_t signature = detail::ChainSignature(&t, nullptr, 0);
  if (signature == c.chainSignature_) {
    StopHost(c);
    return;
  }
  c.chainSignature_ = signature;
  if (NearestBody(c.gameObject())) {
    DetachFromBody(c, true);
    AttachToBody(c);
    return;
  }
  WatchChain(c);  // re-parented, perhaps
  const Pose2D pose = PoseOf(t);
  const Affine2D m = LocalToFrame(t, pose);
  if (!m.Near(c.shapeMap_, kMapEpsilon)) {
    c.shapeMap_ = m;
    RebuildCollider(c, true);
  }
  MoveHost(c, pose);
}

void PhysicsSystem::StopHost(Collider2D& c) {
  if (!c.hostMoving_) return;
  c.hostMoving_ = false;
  c.hostBody_->SetLinearVelocity({0, 0});
  c.hostBody_->SetAngularVelocity(0);
}

void PhysicsSystem::MoveHost(Collider2D& c, const Pose2D& pose) {
  b2Body* body = c.hostBody_;
  const Pose2D now{FromBox2D(body->GetPosition()), body->GetAngle()};
  if (!PoseDiffers(pose, now)) {
    StopHost(c);
    return;
  }
  MarkDirty(body);
  if (c.hostBornStep_ == step_) {
    // Placed where it belongs before it ever took part in a step (a level piece put at its
    // place after creation, a wall fitted to the screen edge): not a motion.
    body->SetTransform(ToBox2D(pose.position), pose.angle);
    return;
  }
  if (body->GetType() == b2_staticBody) {
    // From its first move on it is kinematic: Box2D moves it smoothly through a step, and its
    // triggers meet other static colliders.
    ContactTracker::GraceScope grace(*tracker_);
    body->SetType(b2_kinematicBody);
  }
  const Vector2 delta = pose.position - now.position;
  const float turn = WrapAngle(pose.angle - now.angle);
  if (delta.Magnitude() > kTeleportDistance || std::fabs(turn) > kTeleportAngle) {
    StopHost(c);
    body->SetTransform(ToBox2D(pose.position), pose.angle);
    return;
  }
  body->SetLinearVelocity(ToBox2D(delta / stepDt_));
  body->SetAngularVelocity(turn / stepDt_);
  c.hostMoving_ = true;
}

void PhysicsSystem::WriteBack(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  rb.previousPosition_ = rb.currentPosition_;
  if (!rb.simulated_ || body->GetType() == b2_staticBody) return;
  const Pose2D now{FromBox2D(body->GetPosition()), body->GetAngle()};
  rb.currentPosition_ = now.position;
  if (!PoseDiffers(now, rb.written_)) return;
  Transform& t = rb.transform();
  const Vector3 p = t.position();
  if (std::fabs(now.position.x - p.x) > 0 || std::fabs(now.position.y - p.y) > 0)
    t.SetPosition({now.position.x, now.position.y, p.z});
  if (!rb.freezeRotation_) {
    const float turn = WrapAngle(now.angle - rb.written_.angle);
    if (std::fabs(turn) > 0) {
      // Turn about z in the world, so a mirrored (y-flipped) object stays mirrored.
      t.SetRotation(Quaternion::AngleZ(turn * kRad2Deg) * t.rotation());
      rb.rotationSeen_ = t.rotation();
    }
  }
  rb.written_ = now;
  rb.chainSignature_ = detail::ChainSignature(&t, nullptr, 0);
  if (body->GetType() == b2_kinematicBody) MarkDirty(body);
}

}  // namespace engine
