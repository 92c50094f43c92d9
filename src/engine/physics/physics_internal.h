#pragma once
// Helpers shared by the files of the PhysicsSystem. Internal to the physics facility.

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine::detail {

// Below this a circle radius or box half-size is no shape at all.
inline constexpr float kMinExtent = 1e-4f;

inline std::uint64_t MixHash(std::uint64_t h, std::uint64_t v) {
  return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

// Changes whenever a transform from `t` up to (not including) `stop` changes, or the chain
// itself does (a re-parent).
inline std::uint64_t ChainSignature(const Transform* t, const Transform* stop, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (; t && t != stop; t = t->parent()) {
    h = MixHash(h, reinterpret_cast<std::uintptr_t>(t));
    h = MixHash(h, t->version());
  }
  return h;
}

// Changes whenever the collider moves against its body, the body turns or scales (`epoch`),
// or the collider joins another body.
inline std::uint64_t AttachedSignature(const Collider2D& c, const Rigidbody2D& rb, unsigned epoch) {
  return ChainSignature(&c.transform(), &rb.transform(), MixHash(reinterpret_cast<std::uintptr_t>(&rb), epoch));
}

// Out-of-range layers count as the default layer.
inline int ClampLayer(int layer) { return layer >= 0 && layer < Layers::kCount ? layer : 0; }

// Every fixture whose box a query box meets.
struct FixtureCollector final : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }
};

// The polygons built last, by the points they were made from. Copies of one template give the
// same points over and over, and Box2D's hull of them is the dearest part of a fixture; the
// same points always make the same polygon, so a kept one is as good as a new one.
class PolygonCache {
 public:
  // The polygon of `points`, made by `make` (false: no polygon) unless it is kept; null when
  // the points make none.
  template <class Make>
  const b2PolygonShape* Get(const std::vector<Vector2>& points, Make&& make) {
    if (points.size() > static_cast<size_t>(b2_maxPolygonVertices)) return nullptr;
    for (Entry& e : entries_)
      if (e.used && Same(e, points)) return e.made ? &e.shape : nullptr;
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    e.used = true;
    e.count = points.size();
    std::copy(points.begin(), points.end(), e.points.begin());
    e.made = make(points, e.shape);
    return e.made ? &e.shape : nullptr;
  }

 private:
  struct Entry {
    bool used = false, made = false;
    size_t count = 0;
    std::array<Vector2, b2_maxPolygonVertices> points{};
    b2PolygonShape shape;
  };
  static bool Same(const Entry& e, const std::vector<Vector2>& points) {
    if (e.count != points.size()) return false;
    // Bit for bit: -0 and 0 are different points to Box2D's arithmetic.
    for (size_t i = 0; i < e.count; ++i)
      if (mathf::Bits(e.points[i].x) != mathf::Bits(points[i].x) ||
          mathf::Bits(e.points[i].y) != mathf::Bits(points[i].y))
        return false;
    return true;
  }
  std::array<Entry, 8> entries_;
  size_t next_ = 0;
};

}  // namespace engine::detail
