/*
 * Turns raw key, mouse, touch and gamepad calls into state that can be polled each frame. Each
 * button, key and mouse button keeps a list of the sources holding it; its down and up flags are
 * set only when that list gains its first or loses its last holder. Keys and pad buttons pass
 * through their bindings to PressButton and ReleaseButton. Pointer calls update the mouse or touch
 * state and also queue events, which TakePointerEvents hands over. BeginFrame must run once a
 * frame before that frame's input is fed in, as it clears the flags and drops finished touches.
 */
#include "engine/base/input_state.h"

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <cmath>

namespace engine {

// Bindings add up, so a later BindKey or BindGamepadButton joins these defaults rather than
// replacing them.
InputState::InputState() {
  BindKey(SDLK_SPACE, "Jump");
  BindKey(SDLK_UP, "Jump");
  BindKey(SDLK_a, "Hold");
  BindGamepadButton(SDL_CONTROLLER_BUTTON_A, "Jump");
  BindGamepadButton(SDL_CONTROLLER_BUTTON_X, "Hold");
}

// Holders are left alone, so a held button stays held and loses only its flags. Ended and canceled
// touches go now, having been visible for the frame in which they finished.
void InputState::BeginFrame() {
  for (auto& [_, s] : buttons_) s.down = s.up = false;
  for (auto& [_, s] : keys_) s.down = s.up = false;
  for (auto& [_, s] : mouseButtons_) s.down = s.up = false;
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

// A source already holding is ignored, so key repeat doesn't raise `down` again. With Space and Up
// both bound to one button, the first press sets `down` and the second only adds a holder.
void InputState::Press(State& s, int source) {
  if (std::find(s.holders.begin(), s.holders.end(), source) != s.holders.end()) return;
  if (s.holders.empty()) s.down = true;
  s.holders.push_back(source);
}

// A source that isn't holding is ignored, so a late release after ReleaseAll doesn't raise `up`
// again. A press and release within one frame leave both flags set and no holder.
void InputState::Release(State& s, int source) {
  auto it = std::find(s.holders.begin(), s.holders.end(), source);
  if (it == s.holders.end()) return;
  s.holders.erase(it);
  if (s.holders.empty()) s.up = true;
}

// Looks up without creating an entry, so asking for an unknown button doesn't grow the map.
InputState::State* InputState::FindButton(std::string_view name) {
  auto it = buttons_.find(std::string(name));
  return it == buttons_.end() ? nullptr : &it->second;
}
const InputState::State* InputState::FindButton(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it == buttons_.end() ? nullptr : &it->second;
}

void InputState::PressButton(std::string_view button, int source) {
  // The observer hears every call, even a repeated press that changes nothing in Press.
  if (buttonObserver_) buttonObserver_(button, source, true);
  Press(buttons_[std::string(button)], source);
}
void InputState::ReleaseButton(std::string_view button, int source) {
  if (buttonObserver_) buttonObserver_(button, source, false);
  if (State* s = FindButton(button)) Release(*s, source);
}
bool InputState::GetButtonDown(std::string_view button) const {
  const State* s = FindButton(button);
  return s && s->down;
}
bool InputState::GetButton(std::string_view button) const {
  const State* s = FindButton(button);
  return s && !s->holders.empty();
}
bool InputState::GetButtonUp(std::string_view button) const {
  const State* s = FindButton(button);
  return s && s->up;
}

void InputState::SetAxis(std::string_view axis, float value) { axes_[std::string(axis)] = value; }
float InputState::GetAxis(std::string_view axis) const {
  auto it = axes_.find(std::string(axis));
  return it == axes_.end() ? 0.0f : it->second;
}

void InputState::KeyDown(KeyCode key) {
  // The key itself has a single source. For the buttons the key code is added, so that two keys on
  // one button count as two holders: Space, code 32, holds as 1032.
  Press(keys_[key], kKeyboardSource);
  auto it = bindings_.find(key);
  if (it != bindings_.end())
    for (const auto& b : it->second) PressButton(b, kKeyboardSource + static_cast<int>(key));
}
void InputState::KeyUp(KeyCode key) {
  auto k = keys_.find(key);
  // An unknown key is skipped here, but its bindings below are still released.
  if (k != keys_.end()) Release(k->second, kKeyboardSource);
  auto it = bindings_.find(key);
  if (it != bindings_.end())
    for (const auto& b : it->second) ReleaseButton(b, kKeyboardSource + static_cast<int>(key));
}
bool InputState::GetKeyDown(KeyCode key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second.down;
}
bool InputState::GetKey(KeyCode key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && !it->second.holders.empty();
}
bool InputState::GetKeyUp(KeyCode key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second.up;
}
void InputState::BindKey(KeyCode key, std::string button) { bindings_[key].push_back(std::move(button)); }

void InputState::GamepadButtonDown(int pad, int button) {
  auto it = padBindings_.find(button);
  if (it == padBindings_.end()) return;
  // Each pad has 32 source numbers, so button numbers must stay below 32 or two pads would share
  // one. Pad 1 with button 2 is 4000 + 32 + 2 = 4034; GamepadButtonUp must compute the same
  // number.
  for (const auto& b : it->second) PressButton(b, kGamepadSource + pad * 32 + button);
}
void InputState::GamepadButtonUp(int pad, int button) {
  auto it = padBindings_.find(button);
  if (it == padBindings_.end()) return;
  for (const auto& b : it->second) ReleaseButton(b, kGamepadSource + pad * 32 + button);
}
void InputState::BindGamepadButton(int button, std::string name) { padBindings_[button].push_back(std::move(name)); }

void InputState::GamepadStick(float x, float y) {
  // A resting stick never reads exactly zero.
  constexpr float kDeadZone = 0.2f;
  // Each axis is shaped on its own and not rescaled: 0.15 gives 0, 0.2 stays 0.2, 1.3 gives 1.
  auto shape = [](float v) { return std::fabs(v) < kDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f); };
  SetAxis("Horizontal", shape(x));
  SetAxis("Vertical", shape(y));
}

// Skips finished touches, because a finger that lifts and lands again within a frame has two
// entries with the same id.
Touch* InputState::FindTouch(int pointerId) {
  for (Touch& t : touches_)
    if (t.fingerId == pointerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

void InputState::QueuePointerEvent(PointerEvent e) {
  // Told before the limit is applied, so the observer also gets events that are later dropped. At
  // 1024 queued events the oldest goes to make room.
  if (pointerObserver_) pointerObserver_(e);
  // Nobody reads them (no interface installed): keep the queue from growing without end.
  if (pointerEvents_.size() >= 1024) pointerEvents_.erase(pointerEvents_.begin());
  pointerEvents_.push_back(e);
}

void InputState::PointerDown(int pointerId, Vector2 position) {
  // A second Down without an Up ends the first press, so the interface doesn't see two Downs in a
  // row for one pointer.
  if (IsPointerDown(pointerId)) PointerUp(pointerId, position);
  pointersDown_.push_back(pointerId);
  if (pointerId == kMousePointer) {
    mousePosition_ = position;
    MouseButtonDown(0);
  } else {
    touches_.push_back({pointerId, position, {}, TouchPhase::Began});
  }
  QueuePointerEvent({PointerEvent::Kind::Down, pointerId, position});
}

void InputState::PointerMove(int pointerId, Vector2 position) {
  if (pointerId == kMousePointer) mousePosition_ = position;
  if (Touch* t = FindTouch(pointerId)) {
    // Moves within a frame add up: from x 0 to 3 and then to 5 gives a delta of 5.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A new touch stays Began for its whole first frame; otherwise a quick move would hide its
    // start from gameplay.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  }
  // The mouse position follows every move, but an event is queued only while the pointer is down.
  if (IsPointerDown(pointerId)) QueuePointerEvent({PointerEvent::Kind::Move, pointerId, position});
}

void InputState::PointerUp(int pointerId, Vector2 position) {
  // An Up without a Down queues nothing, which also covers one arriving after ReleaseAll.
  if (!IsPointerDown(pointerId)) return;
  std::erase(pointersDown_, pointerId);
  if (pointerId == kMousePointer) {
    mousePosition_ = position;
    MouseButtonUp(0);
  } else if (Touch* t = FindTouch(pointerId)) {
    t->deltaPosition += position - t->position;
    t->position = position;
    // The touch stays in the list as Ended so that this frame can still read it; BeginFrame
    // removes it.
    t->phase = TouchPhase::Ended;
  }
  QueuePointerEvent({PointerEvent::Kind::Up, pointerId, position});
}

std::vector<PointerEvent> InputState::TakePointerEvents() {
  std::vector<PointerEvent> out = std::move(pointerEvents_);
  // A moved-from vector is only known to be valid, not empty, so it is cleared explicitly.
  pointerEvents_.clear();
  return out;
}

bool InputState::IsPointerDown(int pointerId) const {
  return std::find(pointersDown_.begin(), pointersDown_.end(), pointerId) != pointersDown_.end();
}

// A mouse button has just one possible holder, source 0.
void InputState::MouseButtonDown(int button) { Press(mouseButtons_[button], 0); }
void InputState::MouseButtonUp(int button) {
  auto it = mouseButtons_.find(button);
  if (it != mouseButtons_.end()) Release(it->second, 0);
}
bool InputState::GetMouseButtonDown(int button) const {
  auto it = mouseButtons_.find(button);
  return it != mouseButtons_.end() && it->second.down;
}
bool InputState::GetMouseButton(int button) const {
  auto it = mouseButtons_.find(button);
  return it != mouseButtons_.end() && !it->second.holders.empty();
}
bool InputState::GetMouseButtonUp(int button) const {
  auto it = mouseButtons_.find(button);
  return it != mouseButtons_.end() && it->second.up;
}

// Clears the holders directly, not through ReleaseButton, so the button observer isn't called.
// `up` is set only where something was held.
void InputState::ReleaseAll() {
  for (auto& [_, s] : buttons_)
    if (!s.holders.empty()) {
      s.holders.clear();
      s.up = true;
    }
  for (auto& [_, s] : keys_)
    if (!s.holders.empty()) {
      s.holders.clear();
      s.up = true;
    }
  for (auto& [_, s] : mouseButtons_)
    if (!s.holders.empty()) {
      s.holders.clear();
      s.up = true;
    }
  for (auto& [_, v] : axes_) v = 0;
  // The events are queued while the list still names the pointers that were down.
  for (int id : pointersDown_) QueuePointerEvent({PointerEvent::Kind::Cancel, id, mousePosition_});
  pointersDown_.clear();
  // Touches that already ended this frame keep Ended; the others stay readable as Canceled until
  // BeginFrame.
  for (Touch& t : touches_)
    if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
}

}  // namespace engine
