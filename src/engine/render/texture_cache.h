#pragma once
// Textures of one SDL renderer: sprites rasterised at the scale they are drawn at (rounded to
// 1/32 so small changes reuse the same pixels) and text lines. Entries not drawn for a while are
// freed.

#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/sprite.h"

namespace engine {

struct CachedTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // pixels
  int height = 0;
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The sprite's pixels at `scale` × its source size; empty when it cannot be rasterised.
  CachedTexture Sprite(const engine::Sprite& sprite, float scale);
  // White text (colour it with the draw's colour modulation).
  CachedTexture Text(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlignment align);
  // A 1×1 white pixel (plain rectangles).
  CachedTexture White();
  // While deferring, a sprite not rasterised yet at its scale is noted and drawn as nothing;
  // RasterizeDeferred then makes all of them side by side on worker threads, for the frame to be
  // drawn again. A first frame's backgrounds are the bulk of start-up, and they need not wait on
  // each other.
  void SetDeferring(bool deferring) { deferring_ = deferring; }
  bool HasDeferred() const { return !deferred_.empty(); }
  void RasterizeDeferred();
  // Frees what has not been used for `frames` calls of EndFrame.
  void EndFrame(int frames = 240);
  size_t size() const { return sprites_.size() + texts_.size(); }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  struct Entry {
    CachedTexture tex;
    std::uint64_t lastUsed = 0;
  };
  struct Deferred {
    std::uint64_t key;
    const engine::Sprite* sprite;  // alive until the frame is drawn: RasterizeDeferred comes first
    float scale;
  };
  CachedTexture Upload(SDL_Surface* surface);
  void Keep(std::uint64_t key, const engine::Sprite& sprite, SDL_Surface* surface, const std::string& error);
  SDL_Renderer* renderer_;
  bool deferring_ = false;
  std::vector<Deferred> deferred_;
  std::uint64_t frame_ = 0;
  std::unordered_map<std::uint64_t, Entry> sprites_;  // id << 16 | scale key
  std::unordered_map<std::string, Entry> texts_;
  CachedTexture white_;
};

}  // namespace engine
