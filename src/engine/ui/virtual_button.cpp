/*
 * Turns pointer presses into presses of a named input button, with holding_ recording which
 * pointers still owe a release so that repeated downs or stray ups change nothing.
 */
#include "engine/ui/virtual_button.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

void VirtualButton::OnPointerDown(const PointerEvent& e) {
  if (!IsInteractable()) return;
  Selectable::OnPointerDown(e);
  if (std::find(holding_.begin(), holding_.end(), e.pointerId) != holding_.end()) return;
  holding_.push_back(e.pointerId);
  world().input().PressButton(buttonName, InputState::kPointerSource + e.pointerId);
}

void VirtualButton::OnPointerUp(const PointerEvent& e) {
  Selectable::OnPointerUp(e);
  if (std::find(holding_.begin(), holding_.end(), e.pointerId) == holding_.end()) return;
  std::erase(holding_, e.pointerId);
  world().input().ReleaseButton(buttonName, InputState::kPointerSource + e.pointerId);
}

// Disabling can come mid-press; emptying holding_ keeps a later pointer-up from releasing a second
// time.
void VirtualButton::OnDisable() {
  for (int id : holding_) world().input().ReleaseButton(buttonName, InputState::kPointerSource + id);
  holding_.clear();
  Selectable::OnDisable();
}

}  // namespace engine
