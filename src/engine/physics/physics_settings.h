#pragma once
// The project's physics settings, read from assets/project/physics.json: the 32 layer names,
// gravity, and which layers collide. The file format:
//   { "layers": ["Default", ...32 names, "" for unused],
//     "gravity": [0, -9.81],
//     "ignore": [["PlayerThrough", "Obstacle"], ...],         pairs that never touch
//     "collideOnlyWith": {"PlayerDie": ["Ground"]} }          a layer that touches these only
// Every pair not named collides. The matrix applies to triggers as well as solid colliders.

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/core/layers.h"
#include "engine/serialization/json.h"

namespace engine {

class LayerCollisionMatrix {
 public:
  LayerCollisionMatrix() { rows_.fill(~0u); }
  bool Collides(int a, int b) const { return ((rows_[Index(a)] >> Index(b)) & 1u) != 0; }
  // Symmetric: a-b and b-a change together.
  void SetCollides(int a, int b, bool collide);
  // Layers that `layer` collides with.
  std::uint32_t CollisionMask(int layer) const { return rows_[Index(layer)]; }

 private:
  // An out-of-range layer behaves as Default.
  static size_t Index(int layer) { return layer >= 0 && layer < Layers::kCount ? static_cast<size_t>(layer) : 0; }
  std::array<std::uint32_t, Layers::kCount> rows_;
};

struct PhysicsSettings {
  Vector2 gravity{0, -9.81f};
  LayerCollisionMatrix matrix;
  std::array<std::string, Layers::kCount> layerNames;

  // Throws FieldError naming the source and the entry (an unknown layer, a malformed pair).
  static PhysicsSettings Parse(const Json& json, const std::string& source);
  // The project file, read once; its layer names become the names of Layers. A missing file
  // logs an error and leaves the defaults (every layer collides).
  static const PhysicsSettings& Project();
};

}  // namespace engine
