#pragma once
// When a wait for game time ends, for the routine scheduler and for code that keeps many such
// ends in one routine instead of starting a routine for each.

#include <algorithm>
#include <cmath>

namespace engine {

// The game time at which a wait of `seconds` begun at game time `now` ends: a hair early, so a
// wait of exactly n frames' time ends on the n-th frame despite the clock's rounding.
inline double WaitEndTime(double now, float seconds) {
  const double s = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds);
  return now + s - 1e-6 * std::max(1.0, s);
}

}  // namespace engine
