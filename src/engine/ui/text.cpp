#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Text::preferredWidth() const { return FontLibrary::Measure(text, fontSize, bold).x; }
float Text::preferredHeight() const { return FontLibrary::Measure(text, fontSize, bold).y; }

void Text::DrawUi(DrawContext& context, const UiDrawState& state) const {
  const RectTransform* rt = rectTransform();
  if (!rt || text.empty() || fontSize <= 0) return;
  const Rect r = rt->rect();
  const WorldQuad box = WorldQuad::Of(transform(), r.x, r.y, std::max(r.width, 1.0f), std::max(r.height, 1.0f));
  // Screen pixels per canvas unit where the text stands (its own scale included).
  const float pixelsPerUnit = context.PixelSize(box).y / std::max(r.height, 1.0f);
  const int scaled = static_cast<int>(std::lround(fontSize * pixelsPerUnit));
  if (scaled <= 0) return;
  // Small screens scale the interface down; its words stay readable.
  const int pixels = std::max(scaled, kMinReadablePixels);
  const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(r.width * pixelsPerUnit))) : 0;
  const CachedTexture t = context.cache().Text(text, pixels, bold, wrapWidth, AlignmentOf(alignment));
  if (!t.texture) return;
  const float w = t.width / pixelsPerUnit, h = t.height / pixelsPerUnit;
  const Vector2 f = AnchorFraction(alignment);
  const float x = r.x + (r.width - w) * f.x;
  const float y = r.y + (r.height - h) * f.y;
  const Color main = DrawColor(state);
  auto under = [&](float dx, float dy, Color c) {
    c.a *= main.a;
    context.DrawTexture(t.texture, nullptr, state.Apply(WorldQuad::Of(transform(), x + dx, y + dy, w, h)), c);
  };
  if (shadowOffset.x != 0 || shadowOffset.y != 0) under(shadowOffset.x, shadowOffset.y, shadowColor);
  if (outlineWidth > 0) {
    // Copies of the glyphs around the text: eight directions, and sixteen once the ring is wide
    // enough for gaps to show between them.
    const int steps = outlineWidth * pixelsPerUnit > 3 ? 16 : 8;
    for (int i = 0; i < steps; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
      under(std::cos(a) * outlineWidth, std::sin(a) * outlineWidth, outlineColor);
    }
  }
  context.DrawTexture(t.texture, nullptr, state.Apply(WorldQuad::Of(transform(), x, y, w, h)), main);
}

}  // namespace engine
