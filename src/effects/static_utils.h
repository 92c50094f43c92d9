#pragma once
// Presentation helpers: renderer fades, colours, the world rectangle of an interface element and
// the world points of the screen's left and right edges.
//
// The fades are routines; start them on a component of your own, which then owns them:
//
//   auto renderers = StaticUtils::Refs(gameObject().GetComponentsInChildren<SpriteRenderer>(true));
//   StartCoroutine(StaticUtils::FadeOut(renderers, 2.0f, Bind(this, &Player::OnFaded)));
//
// Their step is a level change per frame (not per second), from 1 down (or 0 up); each frame every
// renderer gets the level as its alpha, and the fade ends on the first frame at or past its target,
// calling its callback once. A step of 0 never ends.

#include <cstdint>
#include <string_view>
#include <vector>

#include "data/game_types.h"
#include "engine/base/math.h"
#include "engine/core/callback.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"

namespace quillbox {

class StaticUtils {
 public:
  using Renderers = std::vector<engine::Ref<engine::Renderer>>;

  template <class R>
  static Renderers Refs(const std::vector<R*>& renderers) {
    return Renderers(renderers.begin(), renderers.end());
  }

  // Out to 0 after `delay` seconds, by the frame time at the moment it starts.
  static engine::Routine FadeOut(Renderers arr, float delay, engine::Callback<> endFade);
  // Out to the level `alpha` (0..1) by `deltaTime` a frame.
  static engine::Routine FadeOut(Renderers arr, float deltaTime, engine::Callback<> endFade, float alpha, float delay);
  static engine::Routine FadeOutToZero(Renderers arr, float deltaTime, engine::Callback<> endFade, float delay);
  static engine::Routine FadeRenderer(bool isFadeOut, Renderers arr, float deltaTime, engine::Callback<> endFade,
                                      float alpha, float delay);

  // A sprite renderer's colour alpha, or another renderer's material colour alpha.
  static void SetAlphaRenderer(engine::Renderer& ren, std::uint8_t alpha);

  // The world rectangle an interface rectangle covers.
  static DataRangeRect GetPosRectange(const engine::RectTransform& rectRange);

  // "FF8000" -> (255, 128, 0, alpha). Hexadecimal digits only, of a number that fits 32 bits
  // (leading zeros are fine), white space around allowed; anything else throws
  // std::invalid_argument.
  static engine::Color32 HexToColor32(std::string_view num, std::uint8_t alpha);
  // Red, green and blue each drawn from min..255.
  static engine::Color32 RandomColor(std::uint8_t alpha, std::uint8_t min);

  // The main camera's world points of the screen's left and right edges at half its height
  // (whole pixels), at depth 0. With no main camera an error is logged and the origin returned.
  static engine::Vector3 GetScreenMinPos();
  static engine::Vector3 GetScreenMaxPos();
};

}  // namespace quillbox
