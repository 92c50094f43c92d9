/*
 * Converts between Euler angles in degrees and quaternions. Both directions assume the same
 * rotation order, so a change to the product in one must be matched in the other's formulas.
 */
#include "engine/base/math.h"

namespace engine {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied z, then x, then y, as the usual game-engine convention.
  const float cx = std::cos(xDeg * kDeg2Rad * 0.5f), sx = std::sin(xDeg * kDeg2Rad * 0.5f);
  const float cy = std::cos(yDeg * kDeg2Rad * 0.5f), sy = std::sin(yDeg * kDeg2Rad * 0.5f);
  const float cz = std::cos(zDeg * kDeg2Rad * 0.5f), sz = std::sin(zDeg * kDeg2Rad * 0.5f);
  const Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
  return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
  auto wrap = [](float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  if (x == 0.0f && y == 0.0f) return {0, 0, wrap(2.0f * std::atan2(z, w) * kRad2Deg)};
  // Rounding can push this just past 1, where asin would give NaN.
  const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  const float ex = std::asin(sinX);
  const float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
  const float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

}  // namespace engine
