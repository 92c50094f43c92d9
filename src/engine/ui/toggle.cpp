/*
 * Routes clicks and SetIsOn through one state change that updates the graphic before listeners
 * run.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
  // Setting the same value again notifies nobody.
  if (value == isOn_) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace engine
