// Lifetime of bodies and colliders: Box2D bodies made for Rigidbody2D components, colliders
// attached to the nearest body (or to a static body of their own), and their fixtures built
// from the collider's shapes.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/physics/box2d_math.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {

// Box2D needs polygons with some area left once it has welded close points.
constexpr float kMinPolygonArea = 1e-6f;

b2BodyType BodyTypeOf(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// Welds near-identical points and refuses what is left if it has under three corners or next to no
// area. The size check also keeps v from overflowing. On false `out` is untouched, and
// PolygonCache remembers the refusal.
bool MakePolygon(const std::vector<Vector2>& points, b2PolygonShape& out) {
  if (points.size() < 3 || points.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  b2Vec2 v[b2_maxPolygonVertices];
  int n = 0;
  const float weld = 0.5f * b2_linearSlop;
  for (Vector2 p : points) {
    bool close = false;
    for (int k = 0; k < n && !close; ++k) close = (FromBox2D(v[k]) - p).SqrMagnitude() < weld * weld;
    if (!close) v[n++] = ToBox2D(p);
  }
  if (n < 3) return false;
  // The cross products sum to twice the signed area: a unit square gives 2, halved to 1. fabs
  // accepts either winding.
  float area = 0;
  for (int i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
  if (std::fabs(area) * 0.5f < kMinPolygonArea) return false;
  out.Set(v, n);
  return true;
}

}  // namespace

// Searches the object itself first, then its parents, so the closest enabled body wins and a
// disabled one is passed over. Null sends the collider to a static body of its own.
Rigidbody2D* PhysicsSystem::NearestBody(GameObject& object) const {
  for (Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject().components())
      if (comp && comp->IsAlive() && comp->IsA<Rigidbody2D>() && comp->enabled())
        return static_cast<Rigidbody2D*>(comp.get());
  return nullptr;
}

// Does nothing when the body exists, so AddBody and AttachToBody may each get here first. The
// starting velocities come from the component, where RemoveBody stored them.
void PhysicsSystem::EnsureBody(Rigidbody2D& rb) {
  if (rb.body_) return;
  rb.system_ = this;
  Transform& t = rb.transform();
  const Pose2D pose = PoseOf(t);
  rb.link_ = {&rb, nullptr, ~0u};
  b2BodyDef def;
  def.type = BodyTypeOf(rb.bodyType_);
  def.position = ToBox2D(pose.position);
  def.angle = pose.angle;
  def.linearVelocity = ToBox2D(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.freezeRotation_;
  def.enabled = rb.simulated_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb.link_);
  rb.body_ = world_->CreateBody(&def);
  rb.written_ = pose;
  rb.previousPosition_ = rb.currentPosition_ = pose.position;
  rb.rotationSeen_ = t.rotation();
  rb.scaleSeen_ = t.lossyScale();
  rb.chainSignature_ = detail::ChainSignature(&t, nullptr, 0);
  rb.ApplyMass();
  bodies_.push_back(&rb);
  MarkDirty(rb.body_);
}

// Colliders that already joined rb are skipped, as are orphans, which AttachOrphans places. A
// collider under a nearer body stays with that one.
void PhysicsSystem::AddBody(Rigidbody2D& rb) {
  EnsureBody(rb);
  // Colliders already there (a body added or enabled later) join it now.
  for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
    if (c->system_ == this && !c->orphaned_ && c->attached_ != &rb && NearestBody(c->gameObject()) == &rb) {
      // Detaching comes first: it finds the old fixtures through attached_ or hostBody_, and
      // attaching sets these anew.
      DetachFromBody(*c, true);
      AttachToBody(*c);
    }
}

// Leaves the colliders parked as orphans without fixtures. AttachOrphans gives them a body later;
// QueryShape and Raycast run it before they look.
void PhysicsSystem::RemoveBody(Rigidbody2D& rb) {
  if (!rb.body_) {
    rb.system_ = nullptr;
    return;
  }
  {
    ContactTracker::GraceScope grace(*tracker_);
    for (Collider2D* c : rb.colliders_) {
      // attached_ must still be set here, since DestroyFixtures reaches the body through it.
      // DetachFromBody would not do: it erases from the list being walked.
      DestroyFixtures(*c, true);
      c->attached_ = nullptr;
      c->orphaned_ = true;
      orphans_.push_back(c);
    }
  }
  rb.colliders_.clear();
  // Kept for when it comes back.
  rb.velocity_ = FromBox2D(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
  DestroyBody(rb.body_);
  rb.body_ = nullptr;
  std::erase(bodies_, &rb);
  rb.system_ = nullptr;
}

void PhysicsSystem::ChangeBodyType(Rigidbody2D& rb, RigidbodyType2D type) {
  rb.bodyType_ = type;
  if (!rb.body_) return;
  // Box2D rebuilds the body's contacts; those that go on are not news.
  ContactTracker::GraceScope grace(*tracker_);
  // SetType destroys the body's contacts, so overlaps are ended while these still exist. It also
  // recomputes mass from the fixtures, hence ApplyMass afterwards.
  EndOverlaps(rb.body_, nullptr);
  rb.body_->SetType(BodyTypeOf(type));
  rb.ApplyMass();
  MarkDirty(rb.body_);
}

void PhysicsSystem::ChangeSimulated(Rigidbody2D& rb, bool simulated) {
  rb.simulated_ = simulated;
  if (!rb.body_ || rb.body_->IsEnabled() == simulated) return;
  if (!simulated) EndOverlaps(rb.body_, nullptr);
  rb.body_->SetEnabled(simulated);
  MarkDirty(rb.body_);
}

void PhysicsSystem::AddCollider(Collider2D& c) {
  c.system_ = this;
  c.layer_ = detail::ClampLayer(c.gameObject().layer());
  c.systemSlot_ = colliders_.size();
  colliders_.push_back(&c);
  AttachToBody(c);
}

// Leaves a null in colliders_ instead of erasing, so the slots of the others stay right until
// CloseColliderGaps packs the list. A slot of SIZE_MAX, as after an earlier removal, skips that
// part.
void PhysicsSystem::RemoveCollider(Collider2D& c) {
  DetachFromBody(c, false);
  if (c.systemSlot_ < colliders_.size() && colliders_[c.systemSlot_] == &c) {
    colliders_[c.systemSlot_] = nullptr;
    colliderGaps_ = true;
  }
  c.systemSlot_ = SIZE_MAX;
  if (c.orphaned_) std::erase(orphans_, &c);
  c.orphaned_ = false;
  c.system_ = nullptr;
}

// Picks the nearest body or makes a static host at the collider's own pose. BuildFixtures comes
// last because it reads the body and the shapeMap_ set here.
void PhysicsSystem::AttachToBody(Collider2D& c) {
  c.orphaned_ = false;
  Transform& t = c.transform();
  if (Rigidbody2D* rb = NearestBody(c.gameObject())) {
    EnsureBody(*rb);
    c.attached_ = rb;
    rb->colliders_.push_back(&c);
    c.shapeMap_ = LocalToFrame(t, PoseOf(rb->transform()));
    c.chainSignature_ = detail::AttachedSignature(c, *rb, rb->shapeEpoch_);
  } else {
    const Pose2D pose = PoseOf(t);
    c.hostLink_ = {nullptr, &c, ~0u};
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToBox2D(pose.position);
    def.angle = pose.angle;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c.hostLink_);
    c.hostBody_ = world_->CreateBody(&def);
    c.hostMoving_ = false;
    c.hostBornStep_ = step_;
    c.shapeMap_ = LocalToFrame(t, pose);
    c.chainSignature_ = detail::ChainSignature(&t, nullptr, 0);
    WatchChain(c);
  }
  BuildFixtures(c);
}

void PhysicsSystem::DetachFromBody(Collider2D& c, bool keepContacts) {
  DestroyFixtures(c, keepContacts);
  if (c.attached_) {
    std::erase(c.attached_->colliders_, &c);
    c.attached_ = nullptr;
  }
  if (c.hostBody_) {
    DestroyBody(c.hostBody_);
    c.hostBody_ = nullptr;
    c.hostMoving_ = false;
  }
}

// Overlaps are ended while the body still exists, and it leaves dirty_ so that no freed pointer
// stays there.
void PhysicsSystem::DestroyBody(b2Body* body) {
  EndOverlaps(body, nullptr);
  std::erase(dirty_, body);
  world_->DestroyBody(body);
}

// Adds to fixtures_ without emptying it, so RebuildCollider destroys the old ones first. Shapes
// too small or degenerate give no fixture, which may leave the collider with none.
void PhysicsSystem::BuildFixtures(Collider2D& c) {
  b2Body* body = c.attached_ ? c.attached_->body_ : c.hostBody_;
  if (!body) return;
  ShapeList shapes;
  c.BuildShapes(shapes);
  const Affine2D& m = c.shapeMap_;

  b2FixtureDef def;
  def.density = 1;
  def.friction = c.material_.friction;
  def.restitution = c.material_.bounciness;
  def.isSensor = c.isTrigger_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    c.fixtures_.push_back(body->CreateFixture(&def));
    def.shape = nullptr;  // Box2D keeps a copy; the shape itself may be a local of the caller
  };
  auto addCircle = [&](Vector2 center, float radius) {
    if (radius < detail::kMinExtent) return;
    b2CircleShape s;
    s.m_p = ToBox2D(center);
    s.m_radius = radius;
    add(s);
  };
  auto addPolygon = [&](const std::vector<Vector2>& points) {
    // The polygon belongs to the cache and a later Get may reuse its entry, so it goes straight
    // into a fixture.
    if (const b2PolygonShape* s = polygons_->Get(points, MakePolygon)) add(*s);
  };
  // Box2D has no ellipses, so a circle grows by the larger axis: radius 0.5 under scale (2, 3)
  // becomes 1.5.
  const float scale = std::max(m.ex.Magnitude(), m.ey.Magnitude());

  for (const auto& circle : shapes.circles) addCircle(m.Apply(circle.center), circle.radius * scale);
  for (const auto& polygon : shapes.polygons) {
    std::vector<Vector2> mapped;
    mapped.reserve(polygon.points.size());
    for (Vector2 p : polygon.points) mapped.push_back(m.Apply(p));
    addPolygon(mapped);
  }
  for (const auto& capsule : shapes.capsules) {
    // Measured in the body's space, so the ends stay round under any scale.
    const Vector2 axis = m.ApplyVector(capsule.vertical ? Vector2{0, 1} : Vector2{1, 0});
    const Vector2 across = m.ApplyVector(capsule.vertical ? Vector2{1, 0} : Vector2{0, 1});
    const float length = (capsule.vertical ? capsule.size.y : capsule.size.x) * axis.Magnitude();
    const float width = (capsule.vertical ? capsule.size.x : capsule.size.y) * across.Magnitude();
    const float radius = width * 0.5f;
    // An unscaled vertical capsule 1 wide and 3 long has radius 0.5 and half 1.5 - 0.5 = 1:
    // circles one unit above and below the centre, with a 1 by 2 box between. When it is wider
    // than long, half is 0 and one circle remains.
    const float half = std::max(0.0f, length * 0.5f - radius);
    const Vector2 center = m.Apply(capsule.center);
    const Vector2 dir = axis.Normalized();
    if (half < detail::kMinExtent || dir == Vector2{}) {
      addCircle(center, radius);
      continue;
    }
    // A quarter turn left of dir, as long as the radius. For dir (0, 1) and radius 0.5 it is
    // (-0.5, 0), and the corners below run counter-clockwise.
    const Vector2 side{-dir.y * radius, dir.x * radius};
    addCircle(center + dir * half, radius);
    addCircle(center - dir * half, radius);
    addPolygon({center - dir * half - side, center + dir * half - side, center + dir * half + side,
                center - dir * half + side});
  }
  if (c.attached_) c.attached_->ApplyMass();
  MarkDirty(body);
}

void PhysicsSystem::DestroyFixtures(Collider2D& c, bool keepContacts) {
  if (c.fixtures_.empty()) return;
  std::optional<ContactTracker::GraceScope> grace;
  if (keepContacts) grace.emplace(*tracker_);
  b2Body* body = c.attached_ ? c.attached_->body_ : c.hostBody_;
  EndOverlaps(nullptr, &c);
  for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
  c.fixtures_.clear();
  if (c.attached_) c.attached_->ApplyMass();
}

void PhysicsSystem::RebuildCollider(Collider2D& c, bool keepContacts) {
  if (c.orphaned_) return;  // built when it finds its body
  DestroyFixtures(c, keepContacts);
  std::optional<ContactTracker::GraceScope> grace;
  // The scope inside DestroyFixtures closed when that returned, so building needs one of its own.
  if (keepContacts) grace.emplace(*tracker_);
  BuildFixtures(c);
}

// Changes the fixtures in place, with no rebuild, so their contacts live on.
void PhysicsSystem::UpdateMaterial(Collider2D& c) {
  for (b2Fixture* f : c.fixtures_) {
    f->SetFriction(c.material_.friction);
    f->SetRestitution(c.material_.bounciness);
  }
  if (c.fixtures_.empty()) return;
  // Contacts mix the two surfaces when they begin; mix again.
  for (b2ContactEdge* e = c.fixtures_.front()->GetBody()->GetContactList(); e; e = e->next) {
    const Collider2D* a = ColliderOf(e->contact->GetFixtureA());
    const Collider2D* b = ColliderOf(e->contact->GetFixtureB());
    if (a != &c && b != &c) continue;
    e->contact->ResetFriction();
    e->contact->ResetRestitution();
  }
}

// Packs in place and keeps the order: [A, null, B] becomes [A, B], and B's slot goes from 2 to 1.
// w never passes the element being read.
void PhysicsSystem::CloseColliderGaps() {
  if (!colliderGaps_) return;
  colliderGaps_ = false;
  size_t w = 0;
  for (Collider2D* c : colliders_) {
    if (!c) continue;
    c->systemSlot_ = w;
    colliders_[w++] = c;
  }
  colliders_.resize(w);
}

void PhysicsSystem::AttachOrphans() {
  if (orphans_.empty()) return;
  std::vector<Collider2D*> list = std::move(orphans_);
  orphans_.clear();
  // AttachToBody clears the flag without touching orphans_, so checking it keeps a collider
  // already placed, or listed twice, from getting a second set of fixtures.
  for (Collider2D* c : list)
    if (c->orphaned_) AttachToBody(*c);
}

}  // namespace engine
