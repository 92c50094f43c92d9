/*
 * Decides whether a group's children need another layout by comparing its size, pivot and active
 * child count with those of the last accepted pass.
 */
#include "engine/ui/static_layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool StaticLayoutGroup::NeedsLayout(const RectTransform& rect, const Transform& transform) {
  size_t active = 0;
  for (const Transform* child : transform.children())
    if (child->gameObject().activeSelf()) ++active;
  const Vector2 size = rect.size();
  const Vector2 pivot = rect.pivot();
  // The record is updated only when returning true.
  if (laidOut_ && size == size_ && pivot == pivot_ && active == activeChildren_) return false;
  size_ = size;
  pivot_ = pivot;
  activeChildren_ = active;
  laidOut_ = true;
  return true;
}

}  // namespace engine
