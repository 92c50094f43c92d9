#include "gameplay/hud_layout.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace quillbox {

HudLayout::Plan HudLayout::Compute(float w, float h) {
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
  p.holdMin = {side, p.gap};
  p.jumpMin = {w - side - p.buttonWidth, p.gap};
  p.barBottom = p.gap;
  p.bandTop = band;
  return p;
}

void HudLayout::Awake() { Apply(); }

void HudLayout::LateUpdate() {
  if (engine::Screen::width() != appliedWidth_ || engine::Screen::height() != appliedHeight_) Apply();
}

void HudLayout::Apply() {
  appliedWidth_ = engine::Screen::width();
  appliedHeight_ = engine::Screen::height();
  const Plan p = Compute(static_cast<float>(appliedWidth_), static_cast<float>(appliedHeight_));
  if (engine::Camera* camera = engine::Camera::main()) {
    const engine::Vector3 c = camera->transform().position();
    camera->transform().SetPosition({c.x, p.cameraY, c.z});
  }
  const engine::Canvas* canvas = GetComponent<engine::Canvas>();
  const float s = canvas ? canvas->scaleFactor() : 1.0f;
  if (s <= 0) return;
  const engine::Vector2 size{p.buttonWidth / s, p.buttonHeight / s};
  if (buttonHold) {
    buttonHold->SetAnchorMin({0, 0});
    buttonHold->SetAnchorMax({0, 0});
    buttonHold->SetPivot({0, 0});
    buttonHold->SetSizeDelta(size);
    buttonHold->SetAnchoredPosition({p.holdMin.x / s, p.holdMin.y / s});
  }
  if (buttonJump) {
    buttonJump->SetAnchorMin({1, 0});
    buttonJump->SetAnchorMax({1, 0});
    buttonJump->SetPivot({1, 0});
    buttonJump->SetSizeDelta(size);
    buttonJump->SetAnchoredPosition(
        {(p.jumpMin.x + p.buttonWidth - static_cast<float>(appliedWidth_)) / s, p.jumpMin.y / s});
  }
  for (engine::RectTransform* bar : {levelBar.Get(), bossBar.Get()}) {
    if (!bar) continue;
    bar->SetAnchorMin({0.5f, 0});
    bar->SetAnchorMax({0.5f, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetAnchoredPosition({0, p.barBottom / s});
  }
}

}  // namespace quillbox
