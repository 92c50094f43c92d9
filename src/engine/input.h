#pragma once
// Buttons and keys as gameplay reads them: pressed this frame, held, released this frame.
// Keyboard, touch, gamepad and scripted input all feed the same virtual buttons, so a source
// never needs to know who reads it.

#include <SDL_keycode.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

using KeyCode = SDL_Keycode;

class InputState {
 public:
  InputState();

  // Starts a new frame: "this frame" flags from the previous frame are cleared.
  void BeginFrame();

  // Virtual buttons ("Jump", "Hold", "Fire1"). Several sources may hold one button at once;
  // it is released when the last lets go. `source` tells the holders apart.
  void PressButton(std::string_view button, int source = 0);
  void ReleaseButton(std::string_view button, int source = 0);
  bool GetButtonDown(std::string_view button) const;
  bool GetButton(std::string_view button) const;
  bool GetButtonUp(std::string_view button) const;

  void SetAxis(std::string_view axis, float value);
  float GetAxis(std::string_view axis) const;

  // Keys also drive the buttons bound to them (Space and Up: Jump, A: Hold).
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  bool GetKeyDown(KeyCode key) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  void BindKey(KeyCode key, std::string button);

  // Releases everything (focus lost).
  void ReleaseAll();

  static constexpr int kKeyboardSource = 1000;

 private:
  struct State {
    std::vector<int> holders;
    bool down = false;
    bool up = false;
  };
  void Press(State& s, int source);
  void Release(State& s, int source);
  State* FindButton(std::string_view name);
  const State* FindButton(std::string_view name) const;

  std::unordered_map<std::string, State> buttons_;
  std::unordered_map<KeyCode, State> keys_;
  std::unordered_map<std::string, float> axes_;
  std::unordered_map<KeyCode, std::vector<std::string>> bindings_;
};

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
};

}  // namespace engine
