/*
 * Adds a RectTransform on Awake where the object has none, and turns its local rectangle into a
 * world quad through the object's transform.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

WorldQuad Graphic::worldQuad() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  const Rect r = rt->rect();
  return WorldQuad::Of(transform(), r.x, r.y, r.width, r.height);
}

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

}  // namespace engine
