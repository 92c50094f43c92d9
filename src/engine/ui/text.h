#pragma once
// Interface text in DejaVu Sans: fontSize in canvas units, aligned in its rectangle, wrapped at
// the rectangle's width unless `wrap` is off. preferredWidth is the unwrapped width, in canvas
// units (it needs no window). Text over a busy picture reads better with an outline
// (outlineWidth > 0, in canvas units) or a drop shadow (a non-zero shadowOffset), drawn in their
// own colours under the text.

#include <string>

#include "engine/render/font_library.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
  QB_COMPONENT(Text, Graphic)

 public:
  std::string text;
  int fontSize = 36;
  static constexpr int kMinReadablePixels = 11;  // glyph height in screen pixels, at any scale
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;
  Color shadowColor{0, 0, 0, 0.5f};
  Vector2 shadowOffset{0, 0};

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, text);
    QB_FIELD(v, fontSize);
    QB_FIELD(v, alignment);
    QB_FIELD(v, bold);
    QB_FIELD(v, wrap);
    QB_FIELD(v, outlineColor);
    QB_FIELD(v, outlineWidth);
    QB_FIELD(v, shadowColor);
    QB_FIELD(v, shadowOffset);
    GraphicFields(v);
  }

  void SetText(std::string value) { text = std::move(value); }
  float preferredWidth() const;
  float preferredHeight() const;

  void DrawUi(DrawContext& context, const UiDrawState& state) const override;
};

}  // namespace engine
