#pragma once
// The 2D physics of one World, over Box2D. Each fixed step it:
//   1. moves bodies whose transforms game code changed (teleports) and re-maps colliders whose
//      transforms turned or scaled; static colliders follow their transforms (slow moves with a
//      velocity, so they push and carry what they touch; jumps of over a unit at once) and
//      are kinematic from their first move on. Moves made before a collider's first step are
//      its placement: it stays static;
//   2. steps Box2D;
//   3. writes the bodies' poses back to their transforms;
//   4. finds trigger overlaps between pairs Box2D never pairs: kinematic against static or
//      kinematic (e.g. a tweened weapon and a tweened boss). Static against static stays quiet.
// After the step (FramePhase::AfterFixed) the contact begins are delivered to the components of
// both sides: OnCollisionEnter2D for solid contacts, OnTriggerEnter2D when either is a trigger.
// A report whose collider has been disabled or destroyed since is dropped, and nothing is
// delivered to a destroyed object. Bodies never sleep, so a moving static collider always
// reaches what rests in its way.
//
// Box2D bodies and fixtures are created and destroyed only outside Box2D's callbacks: the
// callbacks only record.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/rigidbody_2d.h"

class b2World;
class b2Shape;
class b2Fixture;
struct b2Transform;

namespace engine {

class ContactTracker;
struct ContactReport;
namespace detail {
class PolygonCache;
}

// What a ray hit; false when it hit nothing. `collider` is valid for the current call only.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;  // of the ray's length
  explicit operator bool() const { return collider != nullptr; }
};

class PhysicsSystem final : public EngineSystem, private TransformWatcher {
 public:
  // Owns its Box2D world; the settings are copied.
  explicit PhysicsSystem(const PhysicsSettings& settings);
  // Leaves the components that are still attached without Box2D bodies or fixtures.
  ~PhysicsSystem() override;

  // FixedStep: Step(dt). AfterFixed: DispatchContacts().
  void Run(World& world, FramePhase phase, float dt) override;
  // The object's colliders take the new layer at the next step.
  void OnLayerChanged(GameObject& object) override;

  // One step of `dt` seconds: sync, Box2D step, write-back, trigger overlaps. Contact begins
  // are collected, not delivered.
  void Step(float dt);
  // Delivers the contact begins collected since the last dispatch. Callbacks may create,
  // destroy, enable and disable anything; what they change is seen by the next step.
  void DispatchContacts();

  Vector2 gravity() const;
  // Applies to every body from the next step on.
  void SetGravity(Vector2 gravity);
  bool LayersCollide(int a, int b) const { return matrix_.Collides(a, b); }
  // Refilters the colliders on either layer at once.
  void SetLayersCollide(int a, int b, bool collide);
  // Whether queries see triggers (they do by default).
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // Queries see colliders where the last step left them. Returned pointers are valid for the
  // current call only.
  Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask mask);
  // Each overlapping collider once, in no particular order.
  std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, LayerMask mask);
  Collider2D* OverlapBox(Vector2 center, Vector2 size, float angleDegrees, LayerMask mask);
  // The nearest hit along the ray; a collider the ray starts inside is not hit.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask);
  // For many overlap tests inside one box: the fixtures on `mask` the broad phase finds for the
  // box, into `out`. OverlapCircleAmong then answers as OverlapCircle would for a circle that
  // lies wholly inside the box and a mask within `mask`.
  void FixturesInBox(Vector2 min, Vector2 max, LayerMask mask, std::vector<b2Fixture*>& out);
  bool OverlapCircleAmong(const std::vector<b2Fixture*>& fixtures, Vector2 center, float radius, LayerMask mask) const;

  // Box2D underneath, for benchmarks and tests that look at it. Owned by this system; create
  // or destroy nothing in it by hand.
  b2World& box2d() { return *world_; }

  // --- used by the components while they are enabled ------------------------------------
  // Creates the body's Box2D body and takes over the colliders that now belong to it.
  void AddBody(Rigidbody2D& rb);
  // Destroys the Box2D body; its colliders become orphans until their new body is found.
  void RemoveBody(Rigidbody2D& rb);
  void ChangeBodyType(Rigidbody2D& rb, RigidbodyType2D type);
  void ChangeSimulated(Rigidbody2D& rb, bool simulated);
  // Attaches the collider and builds its fixtures at once.
  void AddCollider(Collider2D& c);
  // Destroys the collider's fixtures (and its own body); its pending reports are dropped.
  void RemoveCollider(Collider2D& c);
  // keepContacts: contacts that go on touching are not reported again.
  void RebuildCollider(Collider2D& c, bool keepContacts);
  void UpdateMaterial(Collider2D& c);
  // Colliders whose body went away attach to their nearest body now (or get one of their own).
  // Runs before every step and query; callers that read attachments early call it themselves.
  void AttachOrphans();
  void CloseColliderGaps();
  // The collider's box as of the last step or rebuild.
  Bounds2D BoundsOf(const Collider2D& c);

 private:
  // --- bodies and colliders (physics_bodies.cpp) ---
  Rigidbody2D* NearestBody(GameObject& object) const;
  void EnsureBody(Rigidbody2D& rb);
  // Joins the collider to the nearest enabled Rigidbody2D's body, or, with none, gives it a
  // static body of its own; then builds its fixtures.
  void AttachToBody(Collider2D& c);
  // Destroys the collider's fixtures and leaves its body (destroying its own one).
  void DetachFromBody(Collider2D& c, bool keepContacts);
  void BuildFixtures(Collider2D& c);
  void DestroyFixtures(Collider2D& c, bool keepContacts);
  void DestroyBody(b2Body* body);
  // --- step sync (physics_sync.cpp) ---
  void SyncBody(Rigidbody2D& rb);
  // Whether the collider may have moved since its last sync: a static collider whose chain of
  // transforms is unchanged (and that was not moving) is not looked at again.
  static bool NeedsSync(const Collider2D& c) {
    return c.attached_ || (c.hostBody_ && (c.syncPending_ || c.hostMoving_));
  }
  void SyncCollider(Collider2D& c);
  // Static colliders hear of changes to the transforms of their chain (physics_watch.cpp).
  void WatchChain(Collider2D& c);
  void TransformTouched(Transform& t) override;
  void TransformGone(Transform& t) override;
  void FlagStaticColliders(Transform& t);
  void MoveHost(Collider2D& c, const Pose2D& pose);
  void StopHost(Collider2D& c);
  void WriteBack(Rigidbody2D& rb);
  // Marks a body that moved or changed in this step, for the trigger overlap search.
  void MarkDirty(b2Body* body);
  bool IsDirty(const b2Body* body) const;
  // --- trigger overlaps (physics_triggers.cpp) ---
  void FindTriggerOverlaps();
  // Ends the tracked trigger overlaps that involve `body` (or, with a collider, its fixtures).
  void EndOverlaps(const b2Body* body, const Collider2D* collider);
  // --- contacts (physics_contacts.cpp) ---
  void Deliver(Collider2D& self, Collider2D& other, const ContactReport& report, bool selfIsA);
  // --- queries (physics_queries.cpp) ---
  template <class Visit>
  void QueryShape(const b2Shape& shape, const b2Transform& xf, LayerMask mask, Visit&& visit);
  // --- layers (physics_system.cpp) ---
  void Refilter(Collider2D& c);

  LayerCollisionMatrix matrix_;
  std::unique_ptr<ContactTracker> tracker_;
  std::unique_ptr<b2World> world_;  // after the tracker: goes first
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;  // in the order added; a removed one leaves a gap until the next step
  bool colliderGaps_ = false;
  std::vector<Collider2D*> orphans_;  // colliders whose body went away, waiting for a new one
  struct Overlap {
    b2Fixture* a;
    b2Fixture* b;
  };
  std::vector<Overlap> overlaps_;
  std::vector<b2Body*> dirty_;
  // The transforms watched for static colliders, each with the sync round it last flagged the
  // colliders under it for: a transform touched again before that sync has nothing to add.
  std::unordered_map<Transform*, std::uint32_t> watched_;
  std::uint32_t syncRound_ = 1;
  std::vector<b2Fixture*> queryScratch_;
  std::vector<ContactReport> delivering_;
  std::unique_ptr<detail::PolygonCache> polygons_;
  std::uint32_t step_ = 0;
  float stepDt_ = 0.02f;
  bool queriesHitTriggers_ = true;
};

}  // namespace engine
