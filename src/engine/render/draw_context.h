#pragma once
// One frame's drawing for one camera: maps world quads to pixels and draws textures, sprites and
// text into them. Renderers and the interface draw through this.

#include <SDL_render.h>

#include <string>

#include "engine/base/math.h"
#include "engine/render/camera_view.h"
#include "engine/render/texture_cache.h"

namespace engine {

class Transform;

// A parallelogram in world units: corners at center ± axisX/2 ± axisY/2. axisX runs along the
// picture's width (left to right), axisY along its height (bottom to top); a mirrored quad has
// them the other way round.
struct WorldQuad {
  Vector2 center;
  Vector2 axisX;
  Vector2 axisY;

  // The local rectangle (x, y from the transform's origin, width, height) as the transform
  // places it in the world; flipX/flipY mirror it about the origin.
  static WorldQuad Of(const Transform& t, float x, float y, float width, float height, bool flipX = false,
                      bool flipY = false, Vector2 offset = {});
  // The part of this quad between the fractions (u0, v0) and (u1, v1) of its width and height.
  WorldQuad Sub(float u0, float v0, float u1, float v1) const;
  // Scaled by `s` about `pivot`.
  WorldQuad ScaledAbout(Vector2 pivot, float s) const;
  // Where a world point falls in the quad: (0, 0) bottom-left corner, (1, 1) top-right.
  Vector2 Local(Vector2 world) const;
  bool Contains(Vector2 world) const;
};

class DrawContext {
 public:
  DrawContext(SDL_Renderer* renderer, TextureCache& cache, const CameraView& view)
      : renderer_(renderer), cache_(cache), view_(view) {}

  const CameraView& view() const { return view_; }
  TextureCache& cache() { return cache_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The quad's width and height on screen, in pixels.
  Vector2 PixelSize(const WorldQuad& q) const;

  // Draws `src` (texture pixels; null for all of it) of the texture into the quad.
  void DrawTexture(SDL_Texture* texture, const SDL_FRect* src, const WorldQuad& q, Color color);
  // Draws the sprite's art, rasterised at `rasterScale` × its source size, into the quad. The
  // u/v fractions (from the bottom-left) pick a part of the art.
  void DrawSprite(const Sprite& sprite, float rasterScale, const WorldQuad& q, Color color, float u0 = 0, float v0 = 0,
                  float u1 = 1, float v1 = 1);
  // Nine-slice: the sprite's border keeps its size (`unitsPerSourcePixel` world units per source
  // pixel, shrunk when the quad is too small), edges and middle stretch.
  void DrawSliced(const Sprite& sprite, float rasterScale, const WorldQuad& q, float unitsPerSourcePixel, Color color);
  // Texture copies issued this frame.
  int draws() const { return draws_; }

 private:
  SDL_Renderer* renderer_;
  TextureCache& cache_;
  CameraView view_;
  int draws_ = 0;
};

}  // namespace engine
