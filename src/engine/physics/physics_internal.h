#pragma once
// Helpers shared by the files of the PhysicsSystem. Internal to the physics facility.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/collider_2d.h"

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

}  // namespace engine::detail
