#pragma once
// Input of the current World, read the way gameplay code expects: Input::GetButtonDown("Jump").

#include <string_view>

#include "engine/base/input_state.h"

namespace engine {

// Static facade over the current World's input.
class Input {
 public:
  static bool GetButtonDown(std::string_view button);
  static bool GetButton(std::string_view button);
  static bool GetButtonUp(std::string_view button);
  static float GetAxis(std::string_view axis);
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static Vector2 mousePosition();
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static int touchCount();
  static Touch GetTouch(int index);
};

}  // namespace engine
