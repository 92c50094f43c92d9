#pragma once
// Turns Box2D's contact events (and the trigger overlaps the physics system finds between
// bodies Box2D never pairs) into begin reports, one per pair of colliders that starts touching,
// however many fixtures each has. Reports are only collected here; the physics system delivers
// them after the step. Internal to the physics facility.

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_settings.h"

namespace engine {

struct ContactReport {
  Ref<Collider2D> a;
  Ref<Collider2D> b;
  bool trigger = false;
  int pointCount = 0;
  Vector2 points[2];
  float separations[2] = {0, 0};
  Vector2 normal;  // from a towards b
  Vector2 velocityA;
  Vector2 velocityB;
};

class ContactTracker final : public b2ContactListener, public b2ContactFilter {
 public:
  explicit ContactTracker(const LayerCollisionMatrix& matrix) : matrix_(matrix) {}

  // The layer matrix decides; fixtures of one body never meet (Box2D sees to that).
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  bool Collides(const Collider2D& a, const Collider2D& b) const;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  void BeginOverlap(Collider2D& a, Collider2D& b);
  void EndOverlap(Collider2D& a, Collider2D& b);

  // While a scope is open, pairs that stop touching are remembered: if they touch again within
  // the next two steps (Box2D may take one step to pair touched proxies), no second report is
  // made. For changes that tear contacts down and
  // build them again (a collider rebuilt, a body changing type) rather than real separations.
  class GraceScope {
   public:
    explicit GraceScope(ContactTracker& t) : t_(t) { ++t_.graceDepth_; }
    ~GraceScope() { --t_.graceDepth_; }
    GraceScope(const GraceScope&) = delete;
    GraceScope& operator=(const GraceScope&) = delete;

   private:
    ContactTracker& t_;
  };

  // Called after each step: forgets remembered pairs that had their two steps.
  void FinishStep();
  std::vector<ContactReport>& reports() { return reports_; }

 private:
  struct PairKey {
    const Collider2D* a;
    const Collider2D* b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const {
      const auto x = reinterpret_cast<std::uintptr_t>(k.a), y = reinterpret_cast<std::uintptr_t>(k.b);
      return static_cast<size_t>(x * 0x9E3779B97F4A7C15ull ^ (y + 0x7F4A7C15ull + (x << 6) + (x >> 2)));
    }
  };
  static PairKey Key(const Collider2D* a, const Collider2D* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
  // True when this starts the pair's touching and it should be reported.
  bool Touch(const Collider2D& a, const Collider2D& b);
  void Untouch(const Collider2D& a, const Collider2D& b);

  const LayerCollisionMatrix& matrix_;
  std::unordered_map<PairKey, int, PairHash> touching_;
  std::unordered_map<PairKey, std::uint32_t, PairHash> grace_;
  std::vector<ContactReport> reports_;
  std::uint32_t step_ = 0;
  int graceDepth_ = 0;
};

// The collider a fixture belongs to.
inline Collider2D* ColliderOf(const b2Fixture* f) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): Box2D keeps the owner as an integer
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace engine
