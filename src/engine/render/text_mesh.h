#pragma once
// Text drawn in the world (labels, status lines). A line of fontSize 100 with characterSize 1 is
// about one world unit tall; `anchor` says which point of the text sits on the transform.

#include <string>

#include "engine/render/font_library.h"
#include "engine/render/renderer.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class TextMesh : public Renderer {
  QB_COMPONENT(TextMesh, Renderer)

 public:
  std::string text;
  int fontSize = 32;
  float characterSize = 1;
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  bool bold = false;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, text);
    QB_FIELD(v, fontSize);
    QB_FIELD(v, characterSize);
    QB_FIELD(v, color);
    QB_FIELD(v, anchor);
    QB_FIELD(v, alignment);
    QB_FIELD(v, bold);
    RendererFields(v);
  }

  // Size of the text in local units (before the transform's scale).
  Vector2 localSize() const;
  Bounds bounds() const override;
  void Draw(DrawContext& context) const override;

 private:
  float unitsPerFontPixel() const { return characterSize / 100.0f; }
};

}  // namespace engine
