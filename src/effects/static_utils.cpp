/*
 * Stateless helpers for fades, colours and positions. The fade variants only fill in arguments for
 * FadeRenderer, which holds the one loop and sets alphas through SetAlphaRenderer. The two screen
 * edge functions share ScreenEdge in the same way.
 */
#include "effects/static_utils.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"

namespace quillbox {

using engine::Color32;

// The frame time is read once, before the delay, and reused as the fixed step: 0.02 s gives a fade
// of about 50 frames.
engine::Routine StaticUtils::FadeOut(Renderers arr, float delay, engine::Callback<> endFade) {
  co_await FadeRenderer(true, std::move(arr), engine::Time::deltaTime(), std::move(endFade), 0, delay);
}

engine::Routine StaticUtils::FadeOut(Renderers arr, float deltaTime, engine::Callback<> endFade, float alpha,
                                     float delay) {
  co_await FadeRenderer(true, std::move(arr), deltaTime, std::move(endFade), alpha, delay);
}

engine::Routine StaticUtils::FadeOutToZero(Renderers arr, float deltaTime, engine::Callback<> endFade, float delay) {
  co_await FadeRenderer(true, std::move(arr), deltaTime, std::move(endFade), 0, delay);
}

// The level starts at 1 or 0 whatever alpha the renderers had. Fading out by 0.3 to a target of
// 0.5 goes 0.7, then 0.4, and ends there, past the target.
engine::Routine StaticUtils::FadeRenderer(bool isFadeOut, Renderers arr, float deltaTime, engine::Callback<> endFade,
                                          float alpha, float delay) {
  if (delay > 0) co_await engine::WaitForSeconds{delay};
  float level = isFadeOut ? 1.0f : 0.0f;
  while (true) {
    // Clamping makes the level land exactly on 0 or 1, so a fade to either end does finish.
    level = engine::mathf::Clamp01(isFadeOut ? level - deltaTime : level + deltaTime);
    // The fraction is cut off: 0.5 becomes 127.
    const auto byte = static_cast<std::uint8_t>(level * 255.0f);
    // Held as references because a renderer can be destroyed while the routine waits; those are
    // skipped.
    for (const auto& ref : arr)
      if (engine::Renderer* r = ref.Get()) SetAlphaRenderer(*r, byte);
    if (isFadeOut ? level <= alpha : level >= alpha) {
      endFade();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void StaticUtils::SetAlphaRenderer(engine::Renderer& ren, std::uint8_t alpha) {
  if (ren.IsA<engine::SpriteRenderer>()) {
    auto& sprite = static_cast<engine::SpriteRenderer&>(ren);
    Color32 c = Color32::From(sprite.color);
    c.a = alpha;
    sprite.SetColor(c);
    return;
  }
  Color32 c = Color32::From(ren.materialColor);
  c.a = alpha;
  ren.materialColor = c;
}

// Three corners are enough for a rectangle whose sides run along the world axes.
DataRangeRect StaticUtils::GetPosRectange(const engine::RectTransform& rectRange) {
  // Bottom-left, top-left, top-right, bottom-right.
  const auto corners = rectRange.worldCorners();
  DataRangeRect r;
  r.minX = corners[0].x;
  r.minY = corners[0].y;
  r.maxY = corners[1].y;
  r.maxX = corners[3].x;
  return r;
}

Color32 StaticUtils::HexToColor32(std::string_view num, std::uint8_t alpha) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!num.empty() && isSpace(num.front())) num.remove_prefix(1);
  while (!num.empty() && isSpace(num.back())) num.remove_suffix(1);
  // Copied before the leading zeros go, so the error messages show the text as given.
  const std::string text(num);
  if (num.empty()) throw std::invalid_argument("not a hexadecimal colour: '" + text + "'");
  // Leading zeros add nothing; what is left must fit 32 bits.
  while (num.size() > 1 && num.front() == '0') num.remove_prefix(1);
  // Eight digits fill 32 bits, so the shifts below lose nothing.
  if (num.size() > 8) throw std::invalid_argument("not a hexadecimal colour: '" + text + "'");
  std::uint32_t value = 0;
  for (char c : num) {
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      throw std::invalid_argument("not a hexadecimal colour: '" + text + "'");
    // 'F' is lowered to 'f' and gives 5 + 10 = 15.
    const int digit =
        std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  // Only the low 24 bits are used: "80FF8000" gives the same colour as "FF8000", and the alpha
  // comes from the argument.
  return {static_cast<std::uint8_t>(value >> 16 & 0xFF), static_cast<std::uint8_t>(value >> 8 & 0xFF),
          static_cast<std::uint8_t>(value & 0xFF), alpha};
}

Color32 StaticUtils::RandomColor(std::uint8_t alpha, std::uint8_t min) {
  // The integer range excludes its upper end, so 256 lets 255 be drawn.
  auto channel = [min] { return static_cast<std::uint8_t>(engine::Random::Range(static_cast<int>(min), 256)); };
  const std::uint8_t r = channel();
  const std::uint8_t g = channel();
  const std::uint8_t b = channel();
  return {r, g, b, alpha};
}

namespace {

engine::Vector3 ScreenEdge(bool right) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Debug::LogError("No main camera to find the screen's edges");
    return {};
  }
  const float x = right ? static_cast<float>(engine::Screen::width()) : 0.0f;
  // A height of 1081 gives 540.
  const int halfHeight = engine::Screen::height() / 2;  // whole pixels, rounded down
  const float h = static_cast<float>(halfHeight);
  return camera->ScreenToWorldPoint({x, h, 0});
}

}  // namespace

engine::Vector3 StaticUtils::GetScreenMinPos() { return ScreenEdge(false); }
engine::Vector3 StaticUtils::GetScreenMaxPos() { return ScreenEdge(true); }

}  // namespace quillbox
