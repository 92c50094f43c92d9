#pragma once
// Where things are drawn, as an offset from where their transforms stand. Physics sets a source
// that answers, for a transform on or under a body it interpolates, the body's pose between the
// last two fixed steps minus its simulated pose, so moving bodies look smooth at any display
// rate. With no source everything is drawn exactly where its transform stands.

#include <functional>

#include "engine/base/math.h"

namespace engine {

class Transform;

class RenderPose {
 public:
  using Source = std::function<Vector2(const Transform&)>;
  static void SetSource(Source source);
  static Vector2 OffsetOf(const Transform& transform);
};

}  // namespace engine
