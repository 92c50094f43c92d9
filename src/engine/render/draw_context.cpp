/*
 * Places rectangles in the world as parallelograms and draws textures into them through SDL. Whole
 * sprites, parts of sprites and nine-slice cells all end in DrawTexture, which turns a quad into a
 * pixel rectangle, an angle and a flip. World and u/v coordinates run upwards while texture and
 * screen rows run downwards, so v or y is flipped at each crossing.
 */
#include "engine/render/draw_context.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

namespace {
Vector2 Flat(Vector3 v) { return {v.x, v.y}; }
}  // namespace

WorldQuad WorldQuad::Of(const Transform& t, float x, float y, float width, float height, bool flipX, bool flipY,
                        Vector2 offset) {
  const Quaternion r = t.rotation();
  const Vector3 s = t.lossyScale();
  const float sx = flipX ? -s.x : s.x;
  const float sy = flipY ? -s.y : s.y;
  const Vector2 ex = Flat(r * Vector3(1, 0, 0));
  const Vector2 ey = Flat(r * Vector3(0, 1, 0));
  const Vector2 c{x + width * 0.5f, y + height * 0.5f};
  const Vector3 p = t.position();
  WorldQuad q;
  // The rectangle's middle is measured from the transform's origin, so a flip moves it as well as
  // mirroring the axis. With x = 0, width = 2 and scale 1 the middle lies at 1, and with flipX at
  // -1. The offset is added in world units, neither turned nor scaled.
  q.center = Vector2(p.x, p.y) + offset + ex * (sx * c.x) + ey * (sy * c.y);
  q.axisX = ex * (sx * width);
  q.axisY = ey * (sy * height);
  return q;
}

WorldQuad WorldQuad::Sub(float u0, float v0, float u1, float v1) const {
  WorldQuad q;
  // The fractions count from a corner, but center sits at 0.5. For u from 0 to 0.25 the middle is
  // 0.125, so the centre moves by -0.375 of axisX.
  q.center = center + axisX * ((u0 + u1) * 0.5f - 0.5f) + axisY * ((v0 + v1) * 0.5f - 0.5f);
  q.axisX = axisX * (u1 - u0);
  q.axisY = axisY * (v1 - v0);
  return q;
}

WorldQuad WorldQuad::ScaledAbout(Vector2 pivot, float s) const {
  return {pivot + (center - pivot) * s, axisX * s, axisY * s};
}

Vector2 WorldQuad::Local(Vector2 world) const {
  const Vector2 d = world - center;
  // Each axis is projected on separately, which gives the true fractions while the axes are
  // perpendicular. Dividing by the squared length yields -0.5 to 0.5 inside the quad, and a
  // zero-length axis yields 0 instead of a division by zero.
  const float xx = Vector2::Dot(axisX, axisX), yy = Vector2::Dot(axisY, axisY);
  const float u = xx > 0 ? Vector2::Dot(d, axisX) / xx : 0;
  const float v = yy > 0 ? Vector2::Dot(d, axisY) / yy : 0;
  return {u + 0.5f, v + 0.5f};
}

bool WorldQuad::Contains(Vector2 world) const {
  // Local() answers 0.5 along a zero-length axis, which would pass as inside, so flat quads are
  // refused first.
  if (axisX.SqrMagnitude() == 0 || axisY.SqrMagnitude() == 0) return false;
  const Vector2 l = Local(world);
  return l.x >= 0 && l.x <= 1 && l.y >= 0 && l.y <= 1;
}

Vector2 DrawContext::PixelSize(const WorldQuad& q) const {
  const float ppu = view_.pixelsPerUnit();
  return {q.axisX.Magnitude() * ppu, q.axisY.Magnitude() * ppu};
}

void DrawContext::DrawTexture(SDL_Texture* texture, const SDL_FRect* src, const WorldQuad& q, Color color) {
  if (!texture || color.a <= 0) return;
  Vector2 ax = RotateDegrees(q.axisX, -view_.angle);
  const Vector2 ay = RotateDegrees(q.axisY, -view_.angle);
  const float ppu = view_.pixelsPerUnit();
  const float w = ax.Magnitude() * ppu, h = ay.Magnitude() * ppu;
  if (w <= 0 || h <= 0) return;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  // A mirrored quad is drawn as the picture flipped along its width.
  if (ax.x * ay.y - ax.y * ay.x < 0) {
    // The negative cross product shows the mirroring. Axes (-1, 0) and (0, 1) become an upright
    // picture with a flip; (1, 0) and (0, -1) become a half turn with a flip, which equals a
    // vertical mirror.
    ax = -ax;
    flip = SDL_FLIP_HORIZONTAL;
  }
  // SDL turns clockwise for positive angles, while the axes are measured counter-clockwise with y
  // up.
  double angle = -std::atan2(ax.y, ax.x) * kRad2Deg;
  // Rounding can leave a tiny angle on a straight picture; dropping it lets the plain copy below
  // be used.
  if (std::fabs(angle) < 1e-3) angle = 0;
  const Vector2 c = view_.WorldToPixel(q.center);
  const SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  const Color32 c32 = Color32::From(color);
  // Colour and alpha modulation are state of the texture, not of the copy, so both are set again
  // for each draw.
  SDL_SetTextureColorMod(texture, c32.r, c32.g, c32.b);
  SDL_SetTextureAlphaMod(texture, c32.a);
  SDL_Rect srcRect;
  const SDL_Rect* srcPtr = nullptr;
  if (src) {
    // Source rectangles are whole pixels here; the minimum of 1 keeps a thin strip from rounding
    // to nothing.
    srcRect = {static_cast<int>(std::lround(src->x)), static_cast<int>(std::lround(src->y)),
               std::max(1, static_cast<int>(std::lround(src->w))), std::max(1, static_cast<int>(std::lround(src->h)))};
    srcPtr = &srcRect;
  }
  if (angle == 0 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, texture, srcPtr, &dst);
  else
    SDL_RenderCopyExF(renderer_, texture, srcPtr, &dst, angle, nullptr, flip);
  ++draws_;
}

void DrawContext::DrawSprite(const Sprite& sprite, float rasterScale, const WorldQuad& q, Color color, float u0,
                             float v0, float u1, float v1) {
  if (color.a <= 0 || u1 <= u0 || v1 <= v0) return;
  const CachedTexture t = cache_.Sprite(sprite, rasterScale);
  if (!t.texture) return;
  if (u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1) {
    DrawTexture(t.texture, nullptr, q, color);
    return;
  }
  // Rows count from the top: v from 0.75 to 1 of a texture 100 pixels high starts at row 0 and is
  // 25 rows tall.
  const SDL_FRect src{u0 * t.width, (1 - v1) * t.height, (u1 - u0) * t.width, (v1 - v0) * t.height};
  DrawTexture(t.texture, &src, q, color);
}

void DrawContext::DrawSliced(const Sprite& sprite, float rasterScale, const WorldQuad& q, float unitsPerSourcePixel,
                             Color color) {
  const SpriteBorder& b = sprite.border();
  if (!b.any() || sprite.width() <= 0 || sprite.height() <= 0) {
    DrawSprite(sprite, rasterScale, q, color);
    return;
  }
  const CachedTexture t = cache_.Sprite(sprite, rasterScale);
  if (!t.texture || color.a <= 0) return;
  const float width = q.axisX.Magnitude(), height = q.axisY.Magnitude();
  if (width <= 0 || height <= 0) return;
  // Borders in world units, shrunk together when the quad is narrower than both of them.
  float l = b.left * unitsPerSourcePixel, r = b.right * unitsPerSourcePixel;
  float bo = b.bottom * unitsPerSourcePixel, to = b.top * unitsPerSourcePixel;
  // Borders of 3 and 1 in a quad 2 wide get k = 0.5 and become 1.5 and 0.5. They then meet, and
  // the middle column has no width left.
  if (l + r > width) {
    const float k = width / (l + r);
    l *= k;
    r *= k;
  }
  if (bo + to > height) {
    const float k = height / (bo + to);
    bo *= k;
    to *= k;
  }
  // qu and qv cut the quad, su and sv cut the art at the matching borders. A border 1 unit wide
  // ends at qu = 0.25 in a quad 4 wide but at 0.125 in one 8 wide, while its su stays the same.
  const float qu[4] = {0, l / width, 1 - r / width, 1};
  const float qv[4] = {0, bo / height, 1 - to / height, 1};
  const float su[4] = {0, b.left / sprite.width(), 1 - b.right / sprite.width(), 1};
  const float sv[4] = {0, b.bottom / sprite.height(), 1 - b.top / sprite.height(), 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips cells without area in the quad or in the art, such as a missing border or a middle
      // squeezed out by the shrinking above.
      if (qu[i + 1] <= qu[i] || qv[j + 1] <= qv[j] || su[i + 1] <= su[i] || sv[j + 1] <= sv[j]) continue;
      const SDL_FRect src{su[i] * t.width, (1 - sv[j + 1]) * t.height, (su[i + 1] - su[i]) * t.width,
                          (sv[j + 1] - sv[j]) * t.height};
      DrawTexture(t.texture, &src, q.Sub(qu[i], qv[j], qu[i + 1], qv[j + 1]), color);
    }
}

}  // namespace engine
