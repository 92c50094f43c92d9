#pragma once
// Interface text in DejaVu Sans: fontSize in canvas units, aligned in its rectangle, wrapped at
// the rectangle's width unless `wrap` is off. preferredWidth is the unwrapped width, in canvas
// units (it needs no window).

#include <string>

#include "engine/render/font_library.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
  QB_COMPONENT(Text, Graphic)

 public:
  std::string text;
  int fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("bold", bold);
    v("wrap", wrap);
    GraphicFields(v);
  }

  void SetText(std::string value) { text = std::move(value); }
  float preferredWidth() const;
  float preferredHeight() const;

  void DrawUi(DrawContext& context, const UiDrawState& state) const override;
};

}  // namespace engine
