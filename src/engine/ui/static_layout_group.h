#pragma once
// Lays its children out when they are placed and then only when its own rectangle changes size
// or pivot or the number of its active children changes, not every frame: for many rectangles
// that stand still inside it, such as the markers along a bar. Children placed with their
// RectTransform setters are placed at once; a child that changes its own size (SetSizeDelta)
// carries its own children along the next time the group changes, or when they are read.

#include <cstddef>

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace engine {

class RectTransform;
class Transform;

class StaticLayoutGroup : public Component {
  QB_COMPONENT(StaticLayoutGroup, Component)

 public:
  // Whether the layout pass must go through the children of `rect` (the group's own rectangle)
  // now; remembers what they were laid out for.
  bool NeedsLayout(const RectTransform& rect, const Transform& transform);

 protected:
  void OnEnable() override { laidOut_ = false; }

 private:
  Vector2 size_{};
  Vector2 pivot_{};
  size_t activeChildren_ = 0;
  bool laidOut_ = false;
};

}  // namespace engine
