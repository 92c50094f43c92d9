/*
 * Switches a rectangle between its landscape and portrait placement. Awake copies the landscape
 * values before Start's first Apply can overwrite them, and LateUpdate calls Apply again when the
 * orientation differs from the one last applied.
 */
#include "popups/portrait_placement.h"

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

namespace quillbox {

// A square screen counts as landscape, since the height must exceed the width.
bool PortraitPlacement::IsPortrait() { return engine::Screen::height() > engine::Screen::width(); }

void PortraitPlacement::Awake() {
  if (const auto* rect = GetComponent<engine::RectTransform>()) {
    landscape_ = {rect->anchorMin(), rect->anchorMax(), rect->pivot(), rect->anchoredPosition(), rect->sizeDelta()};
    haveLandscape_ = true;
  }
}

void PortraitPlacement::LateUpdate() {
  if (applied_ != (IsPortrait() ? 1 : 0)) Apply();
}

void PortraitPlacement::Apply() {
  const bool portrait = IsPortrait();
  // Recorded before the early return, so an object without a rectangle is not tried again every
  // frame.
  applied_ = portrait ? 1 : 0;
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect || !haveLandscape_) return;
  Placement p = landscape_;
  if (portrait) {
    p = {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    // Both parts must be zero to fall back: {0, 50} is taken as authored, width 0 included.
    if (p.sizeDelta.x == 0 && p.sizeDelta.y == 0) p.sizeDelta = landscape_.sizeDelta;
  }
  rect->SetAnchorMin(p.anchorMin);
  rect->SetAnchorMax(p.anchorMax);
  rect->SetPivot(p.pivot);
  rect->SetSizeDelta(p.sizeDelta);
  rect->SetAnchoredPosition(p.anchoredPosition);
}

}  // namespace quillbox
