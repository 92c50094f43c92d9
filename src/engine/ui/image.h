#pragma once
// A sprite filling its rectangle: Simple (stretched, or fitted with preserveAspect), Sliced (the
// sprite's border keeps its size, the middle stretches) or Filled (only fillAmount of it shows,
// from the left or the right). With no sprite it is a plain rectangle of its colour.

#include "engine/platform/resources.h"
#include "engine/render/sprite.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
  QB_COMPONENT(Image, Graphic)

 public:
  enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0 };
  enum class FillOrigin { Left = 0, Right = 1 };

  Asset<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1;
  bool preserveAspect = false;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, sprite);
    v("imageType", type);
    QB_FIELD(v, fillMethod);
    QB_FIELD(v, fillOrigin);
    QB_FIELD(v, fillAmount);
    QB_FIELD(v, preserveAspect);
    GraphicFields(v);
  }

  void SetSprite(Asset<Sprite> value) { sprite = std::move(value); }
  void SetFillAmount(float value) { fillAmount = mathf::Clamp01(value); }
  // Source size of the sprite in canvas units (interface art is drawn one source pixel to a
  // canvas unit; world art at 100 canvas units per world unit).
  Vector2 preferredSize() const;

  void DrawUi(DrawContext& context, const UiDrawState& state) const override;
};

}  // namespace engine
