#include "engine/physics/physics_system.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/physics/box2d_math.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/contact_tracker.h"
#include "engine/core/world.h"

namespace engine {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A static collider whose transform jumps further than this in one step is put there; slower
// moves carry it there with a velocity, so it pushes and carries what stands on it.
constexpr float kTeleportDistance = 1.0f;
constexpr float kTeleportAngle = 0.5f;  // radians
constexpr float kPoseEpsilon = 1e-5f;
constexpr float kMapEpsilon = 1e-5f;
constexpr float kMinExtent = 1e-4f;
// Box2D needs polygons with some area left once it has welded close points.
constexpr float kMinPolygonArea = 1e-6f;
constexpr float kMaxRayLength = 1e5f;


std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

// Changes whenever a transform from `t` up to (not including) `stop` changes, or the chain
// itself does (a re-parent).
std::uint64_t ChainSignature(const Transform* t, const Transform* stop, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (; t && t != stop; t = t->parent()) {
    h = Mix(h, reinterpret_cast<std::uintptr_t>(t));
    h = Mix(h, t->version());
  }
  return h;
}

std::uint64_t AttachedSignature(const Collider2D& c, const Rigidbody2D& rb, unsigned epoch) {
  return ChainSignature(&c.transform(), &rb.transform(), Mix(reinterpret_cast<std::uintptr_t>(&rb), epoch));
}

float WrapAngle(float a) { return std::remainder(a, 2.0f * kPi); }

bool PoseDiffers(const Pose2D& a, const Pose2D& b) {
  return std::fabs(a.position.x - b.position.x) > kPoseEpsilon ||
         std::fabs(a.position.y - b.position.y) > kPoseEpsilon ||
         std::fabs(WrapAngle(a.angle - b.angle)) > kPoseEpsilon;
}

b2BodyType BodyTypeOf(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

int ClampLayer(int layer) { return layer >= 0 && layer < Layers::kCount ? layer : 0; }

detail::BodyLink& LinkOf(const b2Body* body) {
  return *reinterpret_cast<detail::BodyLink*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

// Every fixture whose box a query box meets.
struct FixtureCollector final : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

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
  float area = 0;
  for (int i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
  if (std::fabs(area) * 0.5f < kMinPolygonArea) return false;
  out.Set(v, n);
  return true;
}

}  // namespace

PhysicsSystem::PhysicsSystem(const PhysicsSettings& settings)
    : matrix_(settings.matrix),
      tracker_(std::make_unique<ContactTracker>(matrix_)),
      world_(std::make_unique<b2World>(ToBox2D(settings.gravity))) {
  world_->SetContactListener(tracker_.get());
  world_->SetContactFilter(tracker_.get());
  world_->SetAllowSleeping(false);
}

PhysicsSystem::~PhysicsSystem() {
  // The World tears its objects down after its systems and without callbacks: leave the
  // components nothing that points into the Box2D world.
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->system_ = nullptr;
    rb->colliders_.clear();
  }
  for (Collider2D* c : colliders_) {
    c->system_ = nullptr;
    c->attached_ = nullptr;
    c->hostBody_ = nullptr;
    c->fixtures_.clear();
  }
  world_.reset();
}

void PhysicsSystem::Run(World&, FramePhase phase, float dt) {
  if (phase == FramePhase::FixedStep) Step(dt);
  else if (phase == FramePhase::AfterFixed) DispatchContacts();
}

Vector2 PhysicsSystem::gravity() const { return FromBox2D(world_->GetGravity()); }
void PhysicsSystem::SetGravity(Vector2 gravity) { world_->SetGravity(ToBox2D(gravity)); }

// --- bodies and colliders -----------------------------------------------------------------

Rigidbody2D* PhysicsSystem::NearestBody(GameObject& object) const {
  for (Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject().components())
      if (comp && comp->IsAlive() && comp->IsA<Rigidbody2D>() && comp->enabled())
        return static_cast<Rigidbody2D*>(comp.get());
  return nullptr;
}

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
  rb.chainSignature_ = ChainSignature(&t, nullptr, 0);
  rb.ApplyMass();
  bodies_.push_back(&rb);
  MarkDirty(rb.body_);
}

void PhysicsSystem::AddBody(Rigidbody2D& rb) {
  EnsureBody(rb);
  // Colliders already there (a body added or enabled later) join it now.
  for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
    if (c->system_ == this && !c->homeless_ && c->attached_ != &rb && NearestBody(c->gameObject()) == &rb) {
      Unhome(*c, true);
      Home(*c);
    }
}

void PhysicsSystem::RemoveBody(Rigidbody2D& rb) {
  if (!rb.body_) {
    rb.system_ = nullptr;
    return;
  }
  {
    ContactTracker::GraceScope grace(*tracker_);
    for (Collider2D* c : rb.colliders_) {
      DestroyFixtures(*c, true);
      c->attached_ = nullptr;
      c->homeless_ = true;
      homeless_.push_back(c);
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
  c.layer_ = ClampLayer(c.gameObject().layer());
  colliders_.push_back(&c);
  Home(c);
}

void PhysicsSystem::RemoveCollider(Collider2D& c) {
  Unhome(c, false);
  std::erase(colliders_, &c);
  if (c.homeless_) std::erase(homeless_, &c);
  c.homeless_ = false;
  c.system_ = nullptr;
}

void PhysicsSystem::Home(Collider2D& c) {
  c.homeless_ = false;
  Transform& t = c.transform();
  if (Rigidbody2D* rb = NearestBody(c.gameObject())) {
    EnsureBody(*rb);
    c.attached_ = rb;
    rb->colliders_.push_back(&c);
    c.shapeMap_ = LocalToFrame(t, PoseOf(rb->transform()));
    c.chainSignature_ = AttachedSignature(c, *rb, rb->shapeEpoch_);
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
    c.chainSignature_ = ChainSignature(&t, nullptr, 0);
  }
  BuildFixtures(c);
}

void PhysicsSystem::Unhome(Collider2D& c, bool keepContacts) {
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

void PhysicsSystem::DestroyBody(b2Body* body) {
  EndOverlaps(body, nullptr);
  std::erase(dirty_, body);
  world_->DestroyBody(body);
}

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
  };
  auto addCircle = [&](Vector2 center, float radius) {
    if (radius < kMinExtent) return;
    b2CircleShape s;
    s.m_p = ToBox2D(center);
    s.m_radius = radius;
    add(s);
  };
  auto addPolygon = [&](const std::vector<Vector2>& points) {
    b2PolygonShape s;
    if (MakePolygon(points, s)) add(s);
  };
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
    const float half = std::max(0.0f, length * 0.5f - radius);
    const Vector2 center = m.Apply(capsule.center);
    const Vector2 dir = axis.Normalized();
    if (half < kMinExtent || dir == Vector2{}) {
      addCircle(center, radius);
      continue;
    }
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
  if (c.homeless_) return;  // built when it finds its body
  DestroyFixtures(c, keepContacts);
  std::optional<ContactTracker::GraceScope> grace;
  if (keepContacts) grace.emplace(*tracker_);
  BuildFixtures(c);
}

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

void PhysicsSystem::FlushHomeless() {
  if (homeless_.empty()) return;
  std::vector<Collider2D*> list = std::move(homeless_);
  homeless_.clear();
  for (Collider2D* c : list)
    if (c->homeless_) Home(*c);
}

Bounds2D PhysicsSystem::BoundsOf(const Collider2D& c) {
  FlushHomeless();
  if (c.fixtures_.empty()) {
    const Vector3 p = c.transform().position();
    return {{p.x, p.y}, {p.x, p.y}};
  }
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
      add(b2Mul(xf, static_cast<const b2CircleShape*>(shape)->m_p), shape->m_radius);
    }
  }
  return box;
}

void PhysicsSystem::Refilter(Collider2D& c) {
  for (b2Fixture* f : c.fixtures_) f->Refilter();
  if (!c.fixtures_.empty()) MarkDirty(c.fixtures_.front()->GetBody());
}

void PhysicsSystem::OnLayerChanged(GameObject& object) {
  for (const auto& comp : object.components()) {
    if (!comp || !comp->IsA<Collider2D>()) continue;
    auto& c = static_cast<Collider2D&>(*comp);
    if (c.system_ != this) continue;
    c.layer_ = ClampLayer(object.layer());
    Refilter(c);
  }
}

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
  matrix_.SetCollides(a, b, collide);
  for (Collider2D* c : colliders_)
    if (c->layer_ == ClampLayer(a) || c->layer_ == ClampLayer(b)) Refilter(*c);
}

// --- the step -----------------------------------------------------------------------------

void PhysicsSystem::MarkDirty(b2Body* body) {
  detail::BodyLink& link = LinkOf(body);
  if (link.dirtyStep == step_) return;
  link.dirtyStep = step_;
  dirty_.push_back(body);
}

bool PhysicsSystem::IsDirty(const b2Body* body) const { return LinkOf(body).dirtyStep == step_; }

void PhysicsSystem::SyncBody(Rigidbody2D& rb) {
  Transform& t = rb.transform();
  const std::uint64_t signature = ChainSignature(&t, nullptr, 0);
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
  if (Rigidbody2D* rb = c.attached_) {
    const std::uint64_t signature = AttachedSignature(c, *rb, rb->shapeEpoch_);
    if (signature == c.chainSignature_) return;
    c.chainSignature_ = signature;
    if (NearestBody(c.gameObject()) != rb) {
      Unhome(c, true);
      Home(c);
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
  const std::uint64_t signature = ChainSignature(&t, nullptr, 0);
  if (signature == c.chainSignature_) {
    StopHost(c);
    return;
  }
  c.chainSignature_ = signature;
  if (NearestBody(c.gameObject())) {
    Unhome(c, true);
    Home(c);
    return;
  }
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
  rb.chainSignature_ = ChainSignature(&t, nullptr, 0);
  if (body->GetType() == b2_kinematicBody) MarkDirty(body);
}

void PhysicsSystem::Step(float dt) {
  stepDt_ = dt > 0 ? dt : stepDt_;
  FlushHomeless();
  for (Rigidbody2D* rb : bodies_) SyncBody(*rb);
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  for (Rigidbody2D* rb : bodies_) WriteBack(*rb);
  FindTriggerOverlaps();
  tracker_->FinishStep();
  ++step_;
}

// --- trigger overlaps Box2D does not pair -------------------------------------------------

void PhysicsSystem::EndOverlaps(const b2Body* body, const Collider2D* collider) {
  for (size_t i = 0; i < overlaps_.size();) {
    const Overlap o = overlaps_[i];
    const bool involved = body ? (o.a->GetBody() == body || o.b->GetBody() == body)
                               : (ColliderOf(o.a) == collider || ColliderOf(o.b) == collider);
    if (!involved) {
      ++i;
      continue;
    }
    overlaps_[i] = overlaps_.back();
    overlaps_.pop_back();
    tracker_->EndOverlap(*ColliderOf(o.a), *ColliderOf(o.b));
  }
}

void PhysicsSystem::FindTriggerOverlaps() {
  // Static against static never meets: colliders that never moved (level pieces laid over
  // each other) stay quiet, as in Box2D.
  auto nonDynamic = [](const b2Body* b) { return b->GetType() != b2_dynamicBody && b->IsEnabled(); };
  auto overlapping = [&](b2Fixture* a, b2Fixture* b) {
    const b2Body* ba = a->GetBody();
    const b2Body* bb = b->GetBody();
    return nonDynamic(ba) && nonDynamic(bb) && (ba->GetType() == b2_kinematicBody || bb->GetType() == b2_kinematicBody) &&
           (a->IsSensor() || b->IsSensor()) &&
           tracker_->Collides(*ColliderOf(a), *ColliderOf(b)) &&
           b2TestOverlap(a->GetShape(), 0, b->GetShape(), 0, a->GetBody()->GetTransform(),
                         b->GetBody()->GetTransform());
  };

  // Pairs that touched: still?
  for (size_t i = 0; i < overlaps_.size();) {
    const Overlap o = overlaps_[i];
    if ((!IsDirty(o.a->GetBody()) && !IsDirty(o.b->GetBody())) || overlapping(o.a, o.b)) {
      ++i;
      continue;
    }
    overlaps_[i] = overlaps_.back();
    overlaps_.pop_back();
    tracker_->EndOverlap(*ColliderOf(o.a), *ColliderOf(o.b));
  }

  // New pairs around what moved or changed.
  FixtureCollector query;
  for (b2Body* body : dirty_) {
    if (!nonDynamic(body) || body->GetType() == b2_staticBody) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      query.found.clear();
      world_->QueryAABB(&query, f->GetAABB(0));
      for (b2Fixture* g : query.found) {
        if (g->GetBody() == body || !overlapping(f, g)) continue;
        const bool known = std::any_of(overlaps_.begin(), overlaps_.end(), [&](const Overlap& o) {
          return (o.a == f && o.b == g) || (o.a == g && o.b == f);
        });
        if (known) continue;
        overlaps_.push_back({f, g});
        tracker_->BeginOverlap(*ColliderOf(f), *ColliderOf(g));
      }
    }
  }
  dirty_.clear();
}

// --- contact reports ----------------------------------------------------------------------

void PhysicsSystem::DispatchContacts() {
  if (tracker_->reports().empty()) return;
  delivering_.swap(tracker_->reports());
  for (const ContactReport& r : delivering_) {
    Collider2D* a = r.a.Get();
    Collider2D* b = r.b.Get();
    // Disabled or gone since the step: a collider off is off at once.
    if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
    Deliver(*a, *b, r, true);
    a = r.a.Get();
    b = r.b.Get();
    if (a && b) Deliver(*b, *a, r, false);
  }
  delivering_.clear();
}

void PhysicsSystem::Deliver(Collider2D& self, Collider2D& other, const ContactReport& r, bool selfIsA) {
  const Ref<Collider2D> selfRef(&self), otherRef(&other);
  Collision2D collision;
  if (!r.trigger) {
    collision.collider = &other;
    collision.otherCollider = &self;
    collision.gameObject = &other.gameObject();
    collision.relativeVelocity = selfIsA ? r.velocityB - r.velocityA : r.velocityA - r.velocityB;
    collision.contactCount = r.pointCount;
    for (int i = 0; i < r.pointCount; ++i)
      collision.contacts[static_cast<size_t>(i)] = {r.points[i], selfIsA ? -r.normal : r.normal, r.separations[i]};
  }
  // The collider's object hears it, and so does its body's object when that is another one.
  Ref<GameObject> receivers[2] = {&self.gameObject(), nullptr};
  if (self.attached_ && &self.attached_->gameObject() != &self.gameObject())
    receivers[1] = &self.attached_->gameObject();
  std::vector<Ref<Component>> components;
  for (const Ref<GameObject>& receiver : receivers) {
    GameObject* g = receiver.Get();
    if (!g) continue;
    components.clear();
    for (const auto& comp : g->components())
      if (comp && comp->IsAlive()) components.emplace_back(comp.get());
    for (const Ref<Component>& ref : components) {
      if (!selfRef || !otherRef) return;
      Component* comp = ref.Get();
      if (!comp || !comp->enabled()) continue;
      if (r.trigger) {
        comp->OnTriggerEnter2D(other);
      } else {
        collision.rigidbody = other.attached_;
        collision.otherRigidbody = self.attached_;
        comp->OnCollisionEnter2D(collision);
      }
    }
  }
}

// --- queries ------------------------------------------------------------------------------

template <class Visit>
void PhysicsSystem::QueryShape(const b2Shape& shape, const b2Transform& xf, LayerMask mask, Visit&& visit) {
  FlushHomeless();
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  FixtureCollector query;
  world_->QueryAABB(&query, box);
  for (b2Fixture* f : query.found) {
    Collider2D* c = ColliderOf(f);
    if (!mask.Contains(c->layer_) || (f->IsSensor() && !queriesHitTriggers_)) continue;
    if (!b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) continue;
    if (!visit(c)) return;
  }
}

Collider2D* PhysicsSystem::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
  b2CircleShape circle;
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
    if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
    return true;
  });
  return hits;
}

Collider2D* PhysicsSystem::OverlapBox(Vector2 center, Vector2 size, float angleDegrees, LayerMask mask) {
  b2PolygonShape box;
  box.SetAsBox(std::max(size.x * 0.5f, kMinExtent), std::max(size.y * 0.5f, kMinExtent));
  b2Transform xf(ToBox2D(center), b2Rot(angleDegrees * kDeg2Rad));
  Collider2D* hit = nullptr;
  QueryShape(box, xf, mask, [&](Collider2D* c) {
    hit = c;
    return false;
  });
  return hit;
}

RaycastHit2D PhysicsSystem::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
  FlushHomeless();
  const Vector2 dir = direction.Normalized();
  const float length = std::min(distance, kMaxRayLength);
  if (dir == Vector2{} || !(length > 0)) return {};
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
  if (ray.best) ray.best.distance = ray.best.fraction * length;
  return ray.best;
}

}  // namespace engine
