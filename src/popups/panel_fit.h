#pragma once
// Sizes the panel of a popup or menu for the screen it is on. The canvas fits a landscape
// reference rectangle, so on a phone held upright everything would be the landscape layout
// shrunk to the screen's width. The panel is scaled instead so that it stands as large against
// the screen's shorter side as it does on a 16:9 landscape screen, at least large enough that its
// smallest text is drawn at a readable size, and never past the screen's edges (a margin kept).
// Runs before the first frame and again whenever the screen, the panel's size or a child's
// rectangle changes.

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/rect_transform.h"

namespace quillbox {

class PanelFit : public engine::Component {
  QB_COMPONENT(PanelFit, engine::Component)

 public:
  // Authored.
  float smallestFont = 36;  // canvas units: the panel's smallest text, kept readable
  float margin = 0.03f;     // share of the screen kept free at each edge

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, smallestFont);
    QB_FIELD(v, margin);
  }

  // Glyphs this many screen pixels tall read on a phone; a little above the text's own floor
  // so that the floor never has to widen a line past its box.
  static constexpr float kReadablePixels = 12.5f;

  // The scale for a panel reaching over `extent` (canvas units about its pivot, what sticks out
  // of it included) with its pivot at `pivot` from the middle of a canvas of `canvas` units drawn
  // at `pixelsPerUnit`, whose reference rectangle's shorter side is `referenceShortSide` units.
  static float ScaleFor(const engine::Rect& extent, engine::Vector2 pivot, engine::Vector2 canvas, float pixelsPerUnit,
                        float referenceShortSide, float smallestFont, float margin);

  void Apply();

 protected:
  void Start() override { Apply(); }
  void LateUpdate() override;

 private:
  // The panel's rectangle with its children's, in its own units about its pivot.
  engine::Rect Extent() const;

  int appliedWidth_ = 0;
  int appliedHeight_ = 0;
  engine::Rect appliedExtent_{};
};

}  // namespace quillbox
