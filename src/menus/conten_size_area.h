#pragma once
// Lines up the rectangles under its element in one row, touching, centred on the element's
// origin at height 0: an icon and the amount beside it stay together whatever the amount's
// width. Text is as wide as its content; anything else as wide as its rectangle.

#include "engine/core/component.h"

namespace engine {
class RectTransform;
}

namespace quillbox {

class ContenSizeArea : public engine::Component {
  QB_COMPONENT(ContenSizeArea, engine::Component)

 public:
  template <class V>
  void Fields(V&) {}

  // Every active rectangle below the element, at any depth, in hierarchy order; nothing when
  // there is none.
  void SetSize();
  static float GetWidth(const engine::RectTransform& r);
};

}  // namespace quillbox
