/*
 * Owns the textures of sprites, texts and one white pixel until a sweep or the destructor frees
 * them. A sprite that is not cached is rasterised at once or, while deferring, noted for
 * RasterizeDeferred, which makes surfaces on several threads and textures on the calling one. Each
 * use stamps an entry with frame_, the counter that EndFrame raises and its sweep compares
 * against.
 */
#include "engine/render/texture_cache.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/threads.h"

namespace engine {

namespace {
constexpr float kScaleSteps = 32.0f;
constexpr int kMaxTextureSide = 4096;
}  // namespace

TextureCache::~TextureCache() {
  if (white_.texture) SDL_DestroyTexture(white_.texture);
  for (auto& [_, e] : sprites_)
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
  for (auto& [_, e] : texts_)
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
}

// Takes over the surface and frees it whether or not the upload works. A failed upload still
// reports a size, so callers have to test the texture pointer.
CachedTexture TextureCache::Upload(SDL_Surface* surface) {
  CachedTexture t;
  if (!surface) return t;
  t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  t.width = surface->w;
  t.height = surface->h;
  SDL_FreeSurface(surface);
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  }
  return t;
}

CachedTexture TextureCache::Sprite(const engine::Sprite& sprite, float scale) {
  // Never larger than the renderer takes, never smaller than one step.
  const float largest = std::max(sprite.width(), sprite.height());
  // A sprite 8192 pixels wide is held to a scale of 0.5.
  if (largest > 0) scale = std::min(scale, kMaxTextureSide / largest);
  // Rounds up to a whole step: 1.08 * 32 = 34.56 becomes 35, a scale of 1.09375. The upper bound
  // of 65535 keeps the step within the low 16 bits of the key, clear of the id above them.
  const auto key16 = static_cast<std::uint64_t>(std::clamp(std::ceil(scale * kScaleSteps), 1.0f, 65535.0f));
  const std::uint64_t key = (sprite.id() << 16) | key16;
  auto it = sprites_.find(key);
  if (it == sprites_.end()) {
    const float quantised = static_cast<float>(key16) / kScaleSteps;
    if (deferring_) {
      // A sprite drawn many times at one step is noted once, so it is rasterised once.
      const bool noted =
          std::any_of(deferred_.begin(), deferred_.end(), [key](const Deferred& d) { return d.key == key; });
      if (!noted) deferred_.push_back({key, &sprite, quantised});
      return {};
    }
    SDL_Surface* surface = sprite.Rasterize(quantised);
    // The lookup that follows finds an entry even after a failure, because Keep stores those too.
    Keep(key, sprite, surface, surface ? std::string() : SDL_GetError());
    it = sprites_.find(key);
  }
  it->second.lastUsed = frame_;
  return it->second.tex;
}

void TextureCache::Keep(std::uint64_t key, const engine::Sprite& sprite, SDL_Surface* surface,
                        const std::string& error) {
  Entry e;
  e.tex = Upload(surface);
  e.lastUsed = frame_;
  // Without a surface the message has to be the one handed in, since the failure may have happened
  // on another thread. With one, the upload has just failed on this thread; the surface is already
  // freed here and only its pointer is tested.
  if (!e.tex.texture)
    Debug::LogError("Couldn't draw the sprite " + sprite.name() + ": " + (surface ? SDL_GetError() : error));
  // A failed sprite is kept with a null texture, so it is logged once and not tried again until a
  // sweep drops the entry.
  sprites_.emplace(key, e);
}

void TextureCache::RasterizeDeferred() {
  deferring_ = false;
  // Largest first, so that the long ones start at once.
  std::sort(deferred_.begin(), deferred_.end(), [](const Deferred& a, const Deferred& b) {
    return a.sprite->width() * a.sprite->height() * a.scale * a.scale >
           b.sprite->width() * b.sprite->height() * b.scale * b.scale;
  });
  std::vector<SDL_Surface*> surfaces(deferred_.size(), nullptr);
  std::vector<std::string> errors(deferred_.size());  // SDL keeps its error per thread
  // Each thread claims the next index, so no two write to the same element, and the vectors are
  // not resized while the threads run.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < deferred_.size();) {
      surfaces[i] = deferred_[i].sprite->Rasterize(deferred_[i].scale);
      if (!surfaces[i]) errors[i] = SDL_GetError();
    }
  };
  // A frame has a few large sprites and many small ones: four hands take the large ones at once.
  const size_t cores = Threads::SideBySide(4);
  std::vector<std::thread> helpers;
  // Counts from 1 because the calling thread works too: with cores at 4 and three sprites, two
  // helpers start.
  for (size_t k = 1; k < std::min(cores, deferred_.size()); ++k) helpers.emplace_back(work);
  work();
  // The surfaces and errors may be read only after every helper has finished.
  for (std::thread& t : helpers) t.join();
  // Textures belong to the renderer's thread: made here, in order.
  for (size_t i = 0; i < deferred_.size(); ++i)
    if (sprites_.find(deferred_[i].key) == sprites_.end())
      Keep(deferred_[i].key, *deferred_[i].sprite, surfaces[i], errors[i]);
    else if (surfaces[i])
      SDL_FreeSurface(surfaces[i]);
  // The notes hold bare sprite pointers, so they are dropped as soon as they have been used.
  deferred_.clear();
}

CachedTexture TextureCache::Text(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                 TextAlignment align) {
  // Size 24, regular, no wrapping and an alignment value of 1 give "24r0/1/Hi". The text comes
  // last, so slashes inside it cannot make two different requests look alike.
  std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "/" +
                    std::to_string(static_cast<int>(align)) + "/" + text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    Entry e;
    e.tex = Upload(FontLibrary::Render(text, pixelSize, bold, wrapWidth, align));
    it = texts_.emplace(std::move(key), e).first;
  }
  it->second.lastUsed = frame_;
  return it->second.tex;
}

CachedTexture TextureCache::White() {
  // Made on first use and left out of the sweep; if making it failed, the next call tries again.
  if (!white_.texture) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = Upload(s);
  }
  return white_;
}

void TextureCache::EndFrame(int frames) {
  ++frame_;
  // Only each 60th call sweeps. With the default of 240, an unused text goes 241 to 300 calls
  // after its last use, and a sprite has to be unused for more than 240 * 15 = 3600.
  if (frame_ % 60 != 0) return;
  // Text changes all the time; sprites come back (the next level), so they stay much longer.
  auto sweep = [&](auto& map, std::uint64_t age) {
    for (auto it = map.begin(); it != map.end();) {
      if (frame_ - it->second.lastUsed > age) {
        if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
        it = map.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(sprites_, static_cast<std::uint64_t>(frames) * 15);
  sweep(texts_, static_cast<std::uint64_t>(frames));
}

}  // namespace engine
