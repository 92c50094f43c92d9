#pragma once
// A second place for a rectangle of a popup or menu, taken while the screen is taller than it is
// wide: its anchors, pivot, anchored position and size for portrait, authored beside the
// landscape ones the rectangle itself holds. Back on a landscape screen the authored rectangle
// returns. Runs before the first frame and again whenever the screen turns.

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class PortraitPlacement : public engine::Component {
  QB_COMPONENT(PortraitPlacement, engine::Component)

 public:
  // Authored: the rectangle in portrait.
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 anchoredPosition{0, 0};
  engine::Vector2 sizeDelta{0, 0};  // zero: the landscape size

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, anchorMin);
    QB_FIELD(v, anchorMax);
    QB_FIELD(v, pivot);
    QB_FIELD(v, anchoredPosition);
    QB_FIELD(v, sizeDelta);
  }

  static bool IsPortrait();
  void Apply();

 protected:
  void Awake() override;
  void Start() override { Apply(); }
  void LateUpdate() override;

 private:
  struct Placement {
    engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  Placement landscape_{};
  bool haveLandscape_ = false;
  int applied_ = -1;  // 1 portrait, 0 landscape, -1 not yet
};

}  // namespace quillbox
