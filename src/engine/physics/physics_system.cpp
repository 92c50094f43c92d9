// The system's own part: setting up and tearing down the Box2D world, the order of one step,
// gravity and the layer matrix.
#include "engine/physics/physics_system.h"

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/box2d_math.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_internal.h"

// Box2D times every step, and every island of it, for a profile the game never reads: each
// reading is a clock call, a good part of a headless run's time. The program's own b2Timer takes
// the place of the library's (the library calls it through its symbol table), reads no clock and
// always tells zero. Defined here, with the system, so that every program that steps a world has
// it.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

PhysicsSystem::PhysicsSystem(const PhysicsSettings& settings)
    : matrix_(settings.matrix),
      tracker_(std::make_unique<ContactTracker>(matrix_)),
      world_(std::make_unique<b2World>(ToBox2D(settings.gravity))),
      polygons_(std::make_unique<detail::PolygonCache>()) {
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
  for (auto& [t, round] : watched_) t->SetWatcher(nullptr);
  watched_.clear();
  for (Collider2D* c : colliders_) {
    if (!c) continue;
    c->system_ = nullptr;
    c->attached_ = nullptr;
    c->hostBody_ = nullptr;
    c->fixtures_.clear();
  }
  world_.reset();
}

void PhysicsSystem::Run(World&, FramePhase phase, float dt) {
  if (phase == FramePhase::FixedStep)
    Step(dt);
  else if (phase == FramePhase::AfterFixed)
    DispatchContacts();
}

void PhysicsSystem::Step(float dt) {
  stepDt_ = dt > 0 ? dt : stepDt_;
  CloseColliderGaps();
  AttachOrphans();
  for (Rigidbody2D* rb : bodies_) SyncBody(*rb);
  ++syncRound_;
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (colliders_[i] && NeedsSync(*colliders_[i])) SyncCollider(*colliders_[i]);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  for (Rigidbody2D* rb : bodies_) WriteBack(*rb);
  FindTriggerOverlaps();
  tracker_->FinishStep();
  ++step_;
}

Vector2 PhysicsSystem::gravity() const { return FromBox2D(world_->GetGravity()); }
void PhysicsSystem::SetGravity(Vector2 gravity) { world_->SetGravity(ToBox2D(gravity)); }

void PhysicsSystem::Refilter(Collider2D& c) {
  for (b2Fixture* f : c.fixtures_) f->Refilter();
  if (!c.fixtures_.empty()) MarkDirty(c.fixtures_.front()->GetBody());
}

void PhysicsSystem::OnLayerChanged(GameObject& object) {
  for (const auto& comp : object.components()) {
    if (!comp || !comp->IsA<Collider2D>()) continue;
    auto& c = static_cast<Collider2D&>(*comp);
    if (c.system_ != this) continue;
    c.layer_ = detail::ClampLayer(object.layer());
    Refilter(c);
  }
}

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
  matrix_.SetCollides(a, b, collide);
  for (Collider2D* c : colliders_)
    if (c && (c->layer_ == detail::ClampLayer(a) || c->layer_ == detail::ClampLayer(b))) Refilter(*c);
}

}  // namespace engine
