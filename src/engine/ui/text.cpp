#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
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
  const int pixels = static_cast<int>(std::lround(fontSize * pixelsPerUnit));
  if (pixels <= 0) return;
  const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(r.width * pixelsPerUnit))) : 0;
  const CachedTexture t = context.cache().Text(text, pixels, bold, wrapWidth, AlignmentOf(alignment));
  if (!t.texture) return;
  const float w = t.width / pixelsPerUnit, h = t.height / pixelsPerUnit;
  const Vector2 f = AnchorFraction(alignment);
  const float x = r.x + (r.width - w) * f.x;
  const float y = r.y + (r.height - h) * f.y;
  context.DrawTexture(t.texture, nullptr, state.Apply(WorldQuad::Of(transform(), x, y, w, h)), DrawColor(state));
}

}  // namespace engine
