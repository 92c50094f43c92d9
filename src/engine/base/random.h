#pragma once
// Seedable random numbers shared by the game, so a run with the same seed plays the same.

#include <cstdint>
#include <random>

#include "engine/base/math.h"

namespace engine {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // Integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  // Float in [min, max], both ends included.
  static float Range(float min, float max);
  // Float in [0, 1].
  static float value();
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
};

}  // namespace engine
