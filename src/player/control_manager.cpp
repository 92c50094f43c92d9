/*
 * Polls the stick while the fire button is held; isButtonDown remembers a reported push, so that
 * the release reports standing only after one.
 */
#include "player/control_manager.h"

#include <cmath>

#include "engine/core/input.h"

namespace quillbox {

using engine::Input;

void ControlManager::Update() {
  if (Input::GetButton(BUTTON_FIRE)) {
    horizontal = Input::GetAxis(AXIS_HORIZONTAL);
    vertical = Input::GetAxis(AXIS_VERTICAL);
    // (0.3, -0.5) moves, (0.3, 0.4) stands.
    if (std::fabs(horizontal) >= DEAD_ZONE || std::fabs(vertical) >= DEAD_ZONE) {
      OnMoveControl.Invoke(horizontal, vertical);
      isButtonDown = true;
    } else {
      OnStandControl.Invoke();
    }
  }
  if (Input::GetButtonUp(BUTTON_FIRE) && isButtonDown) {
    isButtonDown = false;
    OnStandControl.Invoke();
  }
}

}  // namespace quillbox
