/*
 * Picks the quad and the part of the sprite to show for a rectangle and passes them to the draw
 * context. A missing sprite and a bordered sliced one finish early; the rest share one path, where
 * the aspect fit shrinks the rectangle before the fill cuts it.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Canvas units per source pixel of a sprite.
float CanvasUnitsPerPixel(const Sprite& s) { return s.isUi() ? 1.0f : 100.0f / s.pixelsPerUnit(); }
}  // namespace

Vector2 Image::preferredSize() const {
  if (!sprite) return {0, 0};
  const float k = CanvasUnitsPerPixel(*sprite);
  return {sprite->width() * k, sprite->height() * k};
}

void Image::DrawUi(DrawContext& context, const UiDrawState& state) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  const Color c = DrawColor(state);
  if (!sprite) {
    const CachedTexture white = context.cache().White();
    context.DrawTexture(white.texture, nullptr, state.Apply(WorldQuad::Of(transform(), r.x, r.y, r.width, r.height)),
                        c);
    return;
  }
  const Sprite& s = *sprite;
  const float k = CanvasUnitsPerPixel(s);
  // A sliced sprite without a border falls through and is drawn whole, like a simple one.
  if (type == ImageType::Sliced && s.border().any()) {
    const WorldQuad q = state.Apply(WorldQuad::Of(transform(), r.x, r.y, r.width, r.height));
    // World units per source pixel: canvas units per pixel through the Transform's scale.
    const float unitsPerCanvasUnit = q.axisX.Magnitude() / std::max(r.width, 1e-6f);
    context.DrawSliced(s, state.canvasScale * k, q, k * unitsPerCanvasUnit, c);
    return;
  }
  if (preserveAspect && s.width() > 0 && s.height() > 0 && r.width > 0 && r.height > 0) {
    const float aspect = s.width() / s.height();
    const Vector2 pivot = rt->pivot();
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      // Shifting by the pivot's share keeps the pivot at the local origin: a width of 200 cut to
      // 100 with pivot x 0.5 moves x from -100 to -50.
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    }
  }
  // Rasterised for the rectangle at rest, so a pop-in scale animation reuses the same pixels.
  const float rasterScale = state.canvasScale * std::max(r.width / s.width(), r.height / s.height());
  float u0 = 0, u1 = 1;
  if (type == ImageType::Filled) {
    const float fill = mathf::Clamp01(fillAmount);
    if (fill <= 0) return;
    if (fillOrigin == FillOrigin::Left)
      u1 = fill;
    else
      u0 = 1 - fill;
  }
  // Quad and texture are cut by the same fractions, so the sprite is uncovered rather than
  // squeezed: a fill of 0.25 from the right draws 0.75 to 1 of both.
  const WorldQuad full = WorldQuad::Of(transform(), r.x, r.y, r.width, r.height);
  context.DrawSprite(s, rasterScale, state.Apply(full.Sub(u0, 0, u1, 1)), c, u0, 0, u1, 1);
}

}  // namespace engine
