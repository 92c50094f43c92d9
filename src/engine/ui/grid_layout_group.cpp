/*
 * Gathers the active child rectangles, measures the block of cells they need, places that block in
 * the padded rectangle, and writes anchors, size and position into each child.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void GridLayoutGroup::Apply() {
  RectTransform* self = GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> cells;
  for (Transform* child : transform().children())
    if (child->gameObject().activeSelf())
      if (RectTransform* rt = child->gameObject().GetComponent<RectTransform>()) cells.push_back(rt);
  if (cells.empty()) return;
  const int columns = std::max(1, constraintCount);
  const int n = static_cast<int>(cells.size());
  const int usedColumns = std::min(columns, n);
  // Rounds up, so a part-filled last row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (n + columns - 1) / columns;
  const Vector2 size = self->size();
  const Vector2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                      rows * cellSize.y + (rows - 1) * spacing.y};
  const Vector2 room{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
  const Vector2 f = AnchorFraction(childAlignment);
  const float startX = padding.left + (room.x - block.x) * f.x;
  const float startY = padding.top + (room.y - block.y) * (1 - f.y);  // from the top edge
  for (int i = 0; i < n; ++i) {
    RectTransform* rt = cells[static_cast<size_t>(i)];
    const int col = i % columns, row = i / columns;
    const Vector2 pivot = rt->pivot();
    // With both anchors on one point, the size delta is the child's whole size whatever its parent
    // measures.
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetSizeDelta(cellSize);
    const float left = startX + col * (cellSize.x + spacing.x);
    const float top = startY + row * (cellSize.y + spacing.y);
    // The anchor is the top edge and y grows upwards, hence the minus: top 0, cell height 100 and
    // pivot y 0.5 give -50.
    rt->SetAnchoredPosition({left + pivot.x * cellSize.x, -(top + (1 - pivot.y) * cellSize.y)});
  }
}

}  // namespace engine
