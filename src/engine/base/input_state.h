#pragma once
// Buttons and keys as gameplay reads them: pressed this frame, held, released this frame.
// Keyboard, touch, mouse, gamepad and scripted input all feed the same virtual buttons, so a
// source never needs to know who reads it.
//
// Pointers (mouse and fingers) are in screen pixels from the bottom-left corner, y up, like
// every screen point of the engine. The mouse's left button is pointer 0, fingers are pointers
// 1, 2, ... while they touch; the interface reads pointer events to press its buttons.

#include <SDL_keycode.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"

namespace engine {

using KeyCode = SDL_Keycode;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // the pointer id
  Vector2 position;
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Down;
  int pointerId = 0;
  Vector2 position;
};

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
  // Told of every PressButton and ReleaseButton (a recording keeps a built-in player's presses).
  using ButtonObserver = std::function<void(std::string_view button, int source, bool down)>;
  void SetButtonObserver(ButtonObserver observer) { buttonObserver_ = std::move(observer); }
  // Told of every pointer event queued for the interface.
  using PointerObserver = std::function<void(const PointerEvent&)>;
  void SetPointerObserver(PointerObserver observer) { pointerObserver_ = std::move(observer); }

  void SetAxis(std::string_view axis, float value);
  float GetAxis(std::string_view axis) const;

  // Keys also drive the buttons bound to them (Space and Up: Jump, A: Hold).
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  bool GetKeyDown(KeyCode key) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  void BindKey(KeyCode key, std::string button);

  // Gamepad buttons (SDL_GameControllerButton values) drive the buttons bound to them (south:
  // Jump, west: Hold); each pad and button is a source of its own. The left stick drives the
  // axes "Horizontal" and "Vertical".
  void GamepadButtonDown(int pad, int button);
  void GamepadButtonUp(int pad, int button);
  void BindGamepadButton(int button, std::string name);
  void GamepadStick(float x, float y);

  // Pointers. Down/Move/Up update the mouse or touch state and queue an event for the interface.
  void PointerDown(int pointerId, Vector2 position);
  void PointerMove(int pointerId, Vector2 position);
  void PointerUp(int pointerId, Vector2 position);
  // The events queued since the last call (the interface takes them each frame).
  std::vector<PointerEvent> TakePointerEvents();
  bool IsPointerDown(int pointerId) const;

  Vector2 mousePosition() const { return mousePosition_; }
  void SetMousePosition(Vector2 p) { mousePosition_ = p; }
  // 0 left, 1 right, 2 middle.
  void MouseButtonDown(int button);
  void MouseButtonUp(int button);
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;

  // Fingers (and scripted taps) touching this frame, including those that ended in it.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }

  // Releases everything and cancels every pointer (focus lost).
  void ReleaseAll();

  static constexpr int kKeyboardSource = 1000;
  // The virtual-button source of pointer p is kPointerSource + p.
  static constexpr int kPointerSource = 3000;
  static constexpr int kGamepadSource = 4000;
  static constexpr int kMousePointer = 0;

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
  Touch* FindTouch(int pointerId);
  void QueuePointerEvent(PointerEvent e);

  std::unordered_map<std::string, State> buttons_;
  std::unordered_map<KeyCode, State> keys_;
  std::unordered_map<int, State> mouseButtons_;
  std::unordered_map<std::string, float> axes_;
  std::unordered_map<KeyCode, std::vector<std::string>> bindings_;
  std::unordered_map<int, std::vector<std::string>> padBindings_;
  std::vector<Touch> touches_;
  std::vector<PointerEvent> pointerEvents_;
  std::vector<int> pointersDown_;
  Vector2 mousePosition_;
  ButtonObserver buttonObserver_;
  PointerObserver pointerObserver_;
};

}  // namespace engine
