#pragma once
// Lays its active children out in cells of a fixed column count, row by row from the top-left
// corner of its rectangle (inside the padding), the block of cells placed by childAlignment.
// Children get top-left anchors and the cell size. Runs every frame before the interface is
// hit-tested or drawn; Apply() lays out at once.

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/render/font_library.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class GridLayoutGroup : public Component {
  QB_COMPONENT(GridLayoutGroup, Component)

 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    template <class V>
    void Fields(V& v) {
      QB_FIELD(v, left);
      QB_FIELD(v, right);
      QB_FIELD(v, top);
      QB_FIELD(v, bottom);
    }
  };

  Padding padding;
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  int constraintCount = 2;  // columns
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, padding);
    QB_FIELD(v, cellSize);
    QB_FIELD(v, spacing);
    QB_FIELD(v, constraintCount);
    QB_FIELD(v, childAlignment);
  }

  void Apply();
};

}  // namespace engine
