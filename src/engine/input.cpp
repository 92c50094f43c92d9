/*
 * Keeps per-frame edges and held state for named buttons and raw keys, both through the same Press
 * and Release on a list of holders. A key event updates the key itself first and then every button
 * bound to it. BeginFrame has to run before a frame's events are fed in, since it wipes the down
 * and up flags they set. Input's static calls read the state of the current World.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

InputState::InputState() {
  BindKey(SDLK_SPACE, "Jump");
  BindKey(SDLK_UP, "Jump");
  BindKey(SDLK_a, "Hold");
}

// Clears only the edges. Holders stay, so a button held across frames keeps reading as held
// without being pressed again.
void InputState::BeginFrame() {
  for (auto& [_, s] : buttons_) s.down = s.up = false;
  for (auto& [_, s] : keys_) s.down = s.up = false;
}

void InputState::Press(State& s, int source) {
  // A source that already holds the button is ignored, so repeated key-down events neither raise
  // down again nor need several releases.
  if (std::find(s.holders.begin(), s.holders.end(), source) != s.holders.end()) return;
  // Only the first holder makes an edge: if touch joins while a key holds Jump, down isn't raised
  // a second time.
  if (s.holders.empty()) s.down = true;
  s.holders.push_back(source);
}

void InputState::Release(State& s, int source) {
  auto it = std::find(s.holders.begin(), s.holders.end(), source);
  // A release without a matching press makes no up edge, for instance when a key comes up after
  // ReleaseAll has already let it go.
  if (it == s.holders.end()) return;
  s.holders.erase(it);
  // down is left alone, so a press and release within one frame shows both edges while the button
  // no longer reads as held.
  if (s.holders.empty()) s.up = true;
}

InputState::State* InputState::FindButton(std::string_view name) {
  auto it = buttons_.find(std::string(name));
  return it == buttons_.end() ? nullptr : &it->second;
}
const InputState::State* InputState::FindButton(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it == buttons_.end() ? nullptr : &it->second;
}

// The first press of an unknown name creates its entry; releases and queries only look it up, so
// they add nothing to the map.
void InputState::PressButton(std::string_view button, int source) { Press(buttons_[std::string(button)], source); }
void InputState::ReleaseButton(std::string_view button, int source) {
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
  Press(keys_[key], kKeyboardSource);
  auto it = bindings_.find(key);
  // Each key is a holder of its own: Space (32) presses Jump as source 1032 and Up as a different
  // number, so letting go of one keeps Jump held by the other.
  if (it != bindings_.end())
    for (const auto& b : it->second) PressButton(b, kKeyboardSource + static_cast<int>(key));
}
void InputState::KeyUp(KeyCode key) {
  auto k = keys_.find(key);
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
  for (auto& [_, v] : axes_) v = 0;
}

bool Input::GetButtonDown(std::string_view b) { return World::Get().input().GetButtonDown(b); }
bool Input::GetButton(std::string_view b) { return World::Get().input().GetButton(b); }
bool Input::GetButtonUp(std::string_view b) { return World::Get().input().GetButtonUp(b); }
float Input::GetAxis(std::string_view a) { return World::Get().input().GetAxis(a); }
bool Input::GetKeyDown(KeyCode k) { return World::Get().input().GetKeyDown(k); }
bool Input::GetKey(KeyCode k) { return World::Get().input().GetKey(k); }
bool Input::GetKeyUp(KeyCode k) { return World::Get().input().GetKeyUp(k); }

}  // namespace engine
