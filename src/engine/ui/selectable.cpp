/*
 * Decides whether a pointer target may react, and tints a selectable's graphic from that answer
 * and the set of pointers holding it down.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

// The walk starts at the target's own object. One enabled group that forbids interaction is
// enough; disabled groups are ignored.
bool PointerTarget::IsInteractable() const {
  if (!isActiveAndEnabled()) return false;
  for (const Transform* t = &transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

bool Selectable::IsInteractable() const { return interactable_ && PointerTarget::IsInteractable(); }

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEvent& e) {
  // Each pointer is listed once, so with two fingers down, lifting one leaves it pressed.
  if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) == pressedBy_.end())
    pressedBy_.push_back(e.pointerId);
}

void Selectable::OnPointerUp(const PointerEvent& e) { std::erase(pressedBy_, e.pointerId); }

void Selectable::LateUpdate() {
  if (Graphic* g = graphic()) g->SetTint(!IsInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor);
}

void Selectable::OnDisable() {
  // Forgets held pointers, so it does not come back still pressed when enabled again.
  pressedBy_.clear();
  if (Graphic* g = graphic()) g->SetTint(Color::white());
}

}  // namespace engine
