#pragma once
// Draws a sprite at its transform: the sprite's pivot sits on the transform's position, one
// world unit is the sprite's pixels-per-unit source pixels. A negative scale or flipX/flipY
// mirrors it about the pivot.

#include "engine/platform/resources.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class SpriteRenderer : public Renderer {
  QB_COMPONENT(SpriteRenderer, Renderer)

 public:
  Asset<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, sprite);
    QB_FIELD(v, color);
    QB_FIELD(v, flipX);
    QB_FIELD(v, flipY);
    RendererFields(v);
  }

  // Setters for animation tracks and code that holds a sprite by value.
  void SetSprite(Asset<Sprite> value) { sprite = std::move(value); }
  void SetColor(Color value) { color = value; }

  Bounds bounds() const override;
  void Draw(DrawContext& context) const override;
};

}  // namespace engine
