// The texture cache's deferred sprites: noted while a frame names them, drawn as nothing, then
// rasterised together (on worker threads) and found ready by the frame drawn again.

#include "engine/render/texture_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/sprite.h"

namespace {

std::string Svg(int w, int h, const char* colour) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
         "'><rect width='100%' height='100%' fill='" + colour + "'/></svg>";
}

// A renderer onto a surface in memory: no window, no GPU.
struct SoftwareRenderer {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  ~SoftwareRenderer() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
  }
};

TEST(TextureCache, DeferredSpritesAreNotedOnceThenAllMadeTogether) {
  SoftwareRenderer soft;
  ASSERT_TRUE(soft.renderer) << SDL_GetError();
  engine::TextureCache cache(soft.renderer);
  auto big = engine::Sprite::FromData("big", Svg(300, 200, "red"), engine::Sprite::Format::Svg);
  auto small = engine::Sprite::FromData("small", Svg(10, 20, "blue"), engine::Sprite::Format::Svg);

  const engine::CachedTexture before = cache.Sprite(*small, 1.0f);  // not deferring: made at once
  ASSERT_TRUE(before.texture);

  cache.SetDeferring(true);
  EXPECT_FALSE(cache.Sprite(*big, 2.0f).texture) << "drawn as nothing while deferred";
  EXPECT_FALSE(cache.Sprite(*big, 2.0f).texture);
  EXPECT_EQ(cache.Sprite(*small, 1.0f).texture, before.texture) << "what is made stays usable";
  EXPECT_FALSE(cache.Sprite(*small, 3.0f).texture) << "another scale is another texture";
  ASSERT_TRUE(cache.HasDeferred());

  cache.RasterizeDeferred();
  EXPECT_FALSE(cache.HasDeferred());
  const size_t made = cache.size();
  const engine::CachedTexture bigTexture = cache.Sprite(*big, 2.0f);
  ASSERT_TRUE(bigTexture.texture) << "no longer deferring: the second drawing finds it";
  EXPECT_EQ(bigTexture.width, 600);
  EXPECT_EQ(bigTexture.height, 400);
  const engine::CachedTexture smallTexture = cache.Sprite(*small, 3.0f);
  ASSERT_TRUE(smallTexture.texture);
  EXPECT_EQ(smallTexture.width, 30);
  EXPECT_EQ(cache.size(), made) << "each deferred sprite was made once, none again";
  EXPECT_EQ(made, 3u);
}

}  // namespace
