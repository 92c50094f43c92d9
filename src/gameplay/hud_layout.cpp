#include "gameplay/hud_layout.h"

#include <algorithm>

#include "data/game_settings.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace quillbox {

HudLayout::Plan HudLayout::Compute(float w, float h, bool leftHanded) {
  Plan p;
  // A thumb's width on a phone held either way: a share of the short side, a little more of it
  // in portrait where the buttons have the whole bottom of the screen to themselves.
  p.buttonHeight = std::min(h * kButtonShareOfHeight, w * kButtonShareOfWidth);
  p.buttonWidth = p.buttonHeight * kButtonAspect;
  p.gap = std::max(2.0f, p.buttonHeight * kGapShareOfButton);
  const float band = p.buttonHeight + 2 * p.gap;
  const float pixelsPerUnit = w / kVisibleWidth;
  const float halfHeight = h / pixelsPerUnit * 0.5f;
  // The camera stays level unless the band would reach into the road; then it drops just so far.
  const float highestBottom = kRoadTop - kRoadDepth - band / pixelsPerUnit;
  p.cameraY = std::min(0.0f, highestBottom + halfHeight);
  // Away from the side edges, where a phone's rounded corners and a gripping hand are.
  const float side = p.buttonWidth * kSideShareOfButton;
  const engine::Vector2 left{side, p.gap};
  const engine::Vector2 right{w - side - p.buttonWidth, p.gap};
  p.holdMin = leftHanded ? right : left;
  p.jumpMin = leftHanded ? left : right;
  p.barBottom = p.gap;
  p.bandTop = band;
  return p;
}

namespace {

// A button in the bottom corner its plan puts it in, kept there as the screen changes size.
void PlaceButton(engine::RectTransform& button, engine::Vector2 minPixels, engine::Vector2 sizePixels,
                 float screenWidth, float scale) {
  const bool right = minPixels.x + sizePixels.x * 0.5f > screenWidth * 0.5f;
  const float corner = right ? 1.0f : 0.0f;
  button.SetAnchorMin({corner, 0});
  button.SetAnchorMax({corner, 0});
  button.SetPivot({corner, 0});
  button.SetSizeDelta({sizePixels.x / scale, sizePixels.y / scale});
  const float x = right ? minPixels.x + sizePixels.x - screenWidth : minPixels.x;
  button.SetAnchoredPosition({x / scale, minPixels.y / scale});
}

}  // namespace

void HudLayout::Awake() { Apply(); }

void HudLayout::LateUpdate() {
  if (engine::Screen::width() != appliedWidth_ || engine::Screen::height() != appliedHeight_ ||
      GameSettings::IsOn(GameSettings::kLeftHanded) != appliedLeftHanded_)
    Apply();
}

void HudLayout::Apply() {
  appliedWidth_ = engine::Screen::width();
  appliedHeight_ = engine::Screen::height();
  appliedLeftHanded_ = GameSettings::IsOn(GameSettings::kLeftHanded);
  const Plan p = Compute(static_cast<float>(appliedWidth_), static_cast<float>(appliedHeight_), appliedLeftHanded_);
  if (engine::Camera* camera = engine::Camera::main()) {
    const engine::Vector3 c = camera->transform().position();
    camera->transform().SetPosition({c.x, p.cameraY, c.z});
  }
  const engine::Canvas* canvas = GetComponent<engine::Canvas>();
  const float s = canvas ? canvas->scaleFactor() : 1.0f;
  if (s <= 0) return;
  const engine::Vector2 size{p.buttonWidth, p.buttonHeight};
  const auto width = static_cast<float>(appliedWidth_);
  if (buttonHold) PlaceButton(*buttonHold, p.holdMin, size, width, s);
  if (buttonJump) PlaceButton(*buttonJump, p.jumpMin, size, width, s);
  for (engine::RectTransform* bar : {levelBar.Get(), bossBar.Get()}) {
    if (!bar) continue;
    bar->SetAnchorMin({0.5f, 0});
    bar->SetAnchorMax({0.5f, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetAnchoredPosition({0, p.barBottom / s});
  }
}

}  // namespace quillbox
