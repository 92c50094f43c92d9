/*
 * Builds the row in two passes over the same list: the first sums the widths, the second places
 * each rectangle half its width beyond a running left edge.
 */
#include "menus/conten_size_area.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace quillbox {

void ContenSizeArea::SetSize() {
  // The element's own rectangle comes first and is left out of the row.
  const auto rects = gameObject().GetComponentsInChildren<engine::RectTransform>();
  if (rects.size() < 2) return;
  float total = 0;
  for (size_t i = 1; i < rects.size(); ++i) total += GetWidth(*rects[i]);
  // Widths 40 and 60 start x at -50 and put the centres at -30 and 20.
  float x = -total / 2;
  for (size_t i = 1; i < rects.size(); ++i) {
    const float w = GetWidth(*rects[i]);
    rects[i]->transform().SetLocalPosition({x + w / 2, 0, 0});
    x += w;
  }
}

float ContenSizeArea::GetWidth(const engine::RectTransform& r) {
  if (const auto* text = r.GetComponent<engine::Text>()) return text->preferredWidth();
  return r.size().x;
}

}  // namespace quillbox
