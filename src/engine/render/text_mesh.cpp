/*
 * Measures text and draws it as one textured quad placed by its anchor. The bounds come from the
 * font's measure alone, while Draw asks the cache for a texture at the on-screen pixel size and
 * converts that back to local units.
 */
#include "engine/render/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/draw_context.h"
#include "engine/render/render_pose.h"

namespace engine {

Vector2 TextMesh::localSize() const { return FontLibrary::Measure(text, fontSize, bold) * unitsPerFontPixel(); }

Bounds TextMesh::bounds() const {
  const Vector2 size = localSize();
  const Vector2 f = AnchorFraction(anchor);
  const WorldQuad q = WorldQuad::Of(transform(), -f.x * size.x, -f.y * size.y, size.x, size.y);
  // Half the sides of the upright box around a turned quad: axes (2, 0) and (0, 1) give 1 and 0.5,
  // and a quarter turn swaps the two.
  const float ex = (std::fabs(q.axisX.x) + std::fabs(q.axisY.x)) * 0.5f;
  const float ey = (std::fabs(q.axisX.y) + std::fabs(q.axisY.y)) * 0.5f;
  const float z = transform().position().z;
  return Bounds::FromMinMax({q.center.x - ex, q.center.y - ey, z}, {q.center.x + ex, q.center.y + ey, z});
}

void TextMesh::Draw(DrawContext& context) const {
  if (text.empty() || fontSize <= 0) return;
  // Rasterise at the size the text has on screen, so it stays sharp.
  const float scaleY = std::fabs(transform().lossyScale().y);
  const int pixels =
      static_cast<int>(std::lround(fontSize * unitsPerFontPixel() * scaleY * context.view().pixelsPerUnit()));
  if (pixels <= 0) return;
  const CachedTexture t = context.cache().Text(text, pixels, bold, 0, alignment);
  if (!t.texture) return;
  // With fontSize 32, characterSize 1 and 64 pixels, a texture pixel is 32 / 64 / 100 = 0.005
  // units. The transform's scale is left out here because the quad is built from the transform.
  const float unitsPerTexturePixel = static_cast<float>(fontSize) / static_cast<float>(pixels) * unitsPerFontPixel();
  const Vector2 size{t.width * unitsPerTexturePixel, t.height * unitsPerTexturePixel};
  const Vector2 f = AnchorFraction(anchor);
  const WorldQuad q = WorldQuad::Of(transform(), -f.x * size.x, -f.y * size.y, size.x, size.y, false, false,
                                    RenderPose::OffsetOf(transform()));
  context.DrawTexture(t.texture, nullptr, q, color * materialColor);
}

}  // namespace engine
