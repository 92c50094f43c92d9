#include "popups/panel_fit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace quillbox {

float PanelFit::ScaleFor(const engine::Rect& extent, engine::Vector2 pivot, engine::Vector2 canvas, float pixelsPerUnit,
                         float referenceShortSide, float smallestFont, float margin) {
  if (extent.width <= 0 || extent.height <= 0 || pixelsPerUnit <= 0 || referenceShortSide <= 0) return 1;
  // On a 16:9 landscape screen this is 1: the canvas's short side is the reference's.
  const float likeLandscape = std::min(canvas.x, canvas.y) / referenceShortSide;
  const float readable = smallestFont > 0 ? kReadablePixels / (smallestFont * pixelsPerUnit) : 0;
  // Each side of the extent, grown about the pivot, stops short of the screen's edge.
  const float room = std::max(0.0f, 0.5f - margin);
  float fits = 1e6f;
  auto side = [&fits](float reach, float free) {
    if (reach > 0) fits = std::min(fits, std::max(0.0f, free) / reach);
  };
  side(extent.x + extent.width, room * canvas.x - pivot.x);
  side(-extent.x, room * canvas.x + pivot.x);
  side(extent.y + extent.height, room * canvas.y - pivot.y);
  side(-extent.y, room * canvas.y + pivot.y);
  return std::min(std::max(likeLandscape, readable), fits);
}

engine::Rect PanelFit::Extent() const {
  const auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return {};
  rect->Sync();
  // The panel with what sticks out of it (a header ribbon, a close button on its corner).
  const engine::Rect r = rect->rect();
  float minX = r.x, minY = r.y, maxX = r.x + r.width, maxY = r.y + r.height;
  for (const engine::Transform* child : transform().children()) {
    const auto* c = child->gameObject().GetComponent<engine::RectTransform>();
    if (!c || !child->gameObject().activeSelf()) continue;
    c->Sync();
    const engine::Rect cr = c->rect();
    const engine::Vector3 at = child->localPosition();
    minX = std::min(minX, at.x + cr.x), maxX = std::max(maxX, at.x + cr.x + cr.width);
    minY = std::min(minY, at.y + cr.y), maxY = std::max(maxY, at.y + cr.y + cr.height);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void PanelFit::LateUpdate() {
  // A new screen, or a rectangle of the panel another layout has just moved or resized (turned
  // to portrait, say, the panel and its rows each on their own frame).
  const engine::Rect extent = Extent();
  if (engine::Screen::width() != appliedWidth_ || engine::Screen::height() != appliedHeight_ ||
      extent.x != appliedExtent_.x || extent.y != appliedExtent_.y || extent.width != appliedExtent_.width ||
      extent.height != appliedExtent_.height)
    Apply();
}

void PanelFit::Apply() {
  appliedWidth_ = engine::Screen::width();
  appliedHeight_ = engine::Screen::height();
  const auto* canvas = GetComponentInParent<engine::Canvas>(true);
  if (!GetComponent<engine::RectTransform>() || !canvas) return;
  appliedExtent_ = Extent();
  // Its parent covers the canvas, pivot in the middle: the pivot's place from the screen's middle.
  const engine::Vector3 pivot = transform().localPosition();
  const engine::Vector2 reference = canvas->referenceResolution;
  const float k = ScaleFor(appliedExtent_, {pivot.x, pivot.y}, canvas->size(), canvas->scaleFactor(),
                           std::min(reference.x, reference.y), smallestFont, margin);
  transform().SetLocalScale({k, k, 1});
}

}  // namespace quillbox
