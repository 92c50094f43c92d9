/*
 * Converts platform inputs to and from one-line text and applies them to a world.
 * PlatformInputText and ParsePlatformInput mirror each other, so a form changed in one has to
 * change in the other. Parsing checks the word count and each number, and gives nothing on a
 * mismatch. ApplyPlatformInput routes an input to the world's input state, to focus and background
 * handling, or to the screen size.
 */
#include "engine/render/platform_input.h"

#include <SDL_keyboard.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/base/input_state.h"
#include "engine/base/number_text.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/render/window_system.h"
#include "engine/serialization/json.h"

namespace engine {

namespace {

using K = PlatformInput::Kind;

std::string Number(float v) { return NumberText::Shortest(v); }

std::string KeyText(int code) {
  const char* name = SDL_GetKeyName(code);
  // Only a name that reads back to the same key; anything else by its number.
  if (name && *name && SDL_GetKeyFromName(name) == code && std::string_view(name).find(' ') == std::string_view::npos)
    return name;
  // Keys such as "Left Shift" end here, because Words() would split the name in two and the key
  // form takes exactly three words.
  return "#" + std::to_string(code);
}

// Splits at spaces and skips empty stretches, so "a  b" gives two words. The results are views
// into text, which has to outlive them.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find(' ', at);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    if (stop > at) words.push_back(text.substr(at, stop - at));
    // Steps over the space, or past the end after the last word, which ends the loop.
    at = stop + 1;
  }
  return words;
}

// The whole word has to be a number: "12x" stops at the x and fails, as do an empty word, a
// leading plus and a value too large for int.
bool Int(std::string_view word, int& out) {
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && ptr == word.data() + word.size();
}

// Infinity and NaN are refused, so parsed positions and stick values are finite.
bool Float(std::string_view word, float& out) { return NumberText::Parse(word, out) && std::isfinite(out); }

bool Key(std::string_view word, int& out) {
  if (!word.empty() && word[0] == '#') return Int(word.substr(1), out);
  // SDL needs a null-terminated name, which a view into the middle of a line is not, hence the
  // copy.
  out = SDL_GetKeyFromName(std::string(word).c_str());
  return out != SDLK_UNKNOWN;
}

}  // namespace

std::string PlatformInputText(const PlatformInput& in) {
  const std::string at = Number(in.x) + " " + Number(in.y);
  switch (in.kind) {
    case K::KeyDown:
      return "key down " + KeyText(in.id);
    case K::KeyUp:
      return "key up " + KeyText(in.id);
    case K::MouseDown:
      return "mouse down " + at;
    case K::MouseMove:
      return "mouse move " + at;
    case K::MouseUp:
      return "mouse up " + at;
    case K::MouseButtonDown:
      return std::string("mouse button down ") + (in.id == 1 ? "right" : "middle");
    case K::MouseButtonUp:
      return std::string("mouse button up ") + (in.id == 1 ? "right" : "middle");
    case K::MouseWheel:
      // The wheel's two amounts travel in id and button as whole notches; x and y are not used.
      return "mouse wheel " + std::to_string(in.id) + " " + std::to_string(in.button);
    case K::TouchDown:
      return "touch down " + std::to_string(in.id) + " " + at;
    case K::TouchMove:
      return "touch move " + std::to_string(in.id) + " " + at;
    case K::TouchUp:
      return "touch up " + std::to_string(in.id) + " " + at;
    case K::PadDown:
      return "pad down " + std::to_string(in.id) + " " + std::to_string(in.button);
    case K::PadUp:
      return "pad up " + std::to_string(in.id) + " " + std::to_string(in.button);
    case K::PadStick:
      return "pad stick " + at;
    case K::PadRemoved:
      return "pad removed";
    case K::Text:
      // Indent -1 keeps the JSON on one line, with newlines in the text escaped. Output is plain
      // ASCII, and invalid UTF-8 is replaced rather than throwing.
      return "text " + Json(in.text).dump(-1, ' ', true, Json::error_handler_t::replace);
    case K::FocusLost:
      return "focus lost";
    case K::FocusGained:
      return "focus gained";
    case K::Background:
      return "background";
    case K::Foreground:
      return "foreground";
    case K::Screen:
      // Width travels in id and height in button, as the parser and ApplyPlatformInput expect.
      return "screen " + std::to_string(in.id) + " " + std::to_string(in.button);
  }
  return {};
}

std::optional<PlatformInput> ParsePlatformInput(std::string_view text) {
  PlatformInput in;
  // Handled before the line is split, because the JSON string may hold spaces that Words() would
  // drop.
  if (text.substr(0, 5) == "text ") {
    in.kind = K::Text;
    // With exceptions turned off, malformed JSON comes back as a discarded value, which is not a
    // string and so fails the next check.
    const Json j = Json::parse(text.substr(5), nullptr, false);
    if (!j.is_string()) return std::nullopt;
    in.text = j.get<std::string>();
    return in;
  }
  const std::vector<std::string_view> w = Words(text);
  const size_t n = w.size();
  if (n == 0) return std::nullopt;
  // Maps the verb shared by the mouse and touch forms to that device's kind; another word gives
  // nothing, which makes the caller refuse the line.
  const auto downMoveUp = [](std::string_view word, K down, K move, K up) -> std::optional<K> {
    if (word == "down") return down;
    if (word == "move") return move;
    if (word == "up") return up;
    return std::nullopt;
  };
  if (w[0] == "key" && n == 3 && (w[1] == "down" || w[1] == "up")) {
    in.kind = w[1] == "down" ? K::KeyDown : K::KeyUp;
    return Key(w[2], in.id) ? std::optional(in) : std::nullopt;
  }
  // The button and wheel forms also have four words, so they are tested before the plain mouse
  // form. That one would take "mouse wheel 0 1", find no verb in "wheel" and refuse it.
  if (w[0] == "mouse" && n == 4 && w[1] == "button" && (w[2] == "down" || w[2] == "up") &&
      (w[3] == "right" || w[3] == "middle")) {
    in.kind = w[2] == "down" ? K::MouseButtonDown : K::MouseButtonUp;
    in.id = w[3] == "right" ? 1 : 2;
    return in;
  }
  if (w[0] == "mouse" && n == 4 && w[1] == "wheel") {
    in.kind = K::MouseWheel;
    return Int(w[2], in.id) && Int(w[3], in.button) ? std::optional(in) : std::nullopt;
  }
  if (w[0] == "mouse" && n == 4) {
    const auto kind = downMoveUp(w[1], K::MouseDown, K::MouseMove, K::MouseUp);
    if (!kind || !Float(w[2], in.x) || !Float(w[3], in.y)) return std::nullopt;
    in.kind = *kind;
    return in;
  }
  if (w[0] == "touch" && n == 5) {
    const auto kind = downMoveUp(w[1], K::TouchDown, K::TouchMove, K::TouchUp);
    // Touch pointers count from 1, so "touch down 0 5 5" gives nothing.
    if (!kind || !Int(w[2], in.id) || in.id < 1 || !Float(w[3], in.x) || !Float(w[4], in.y)) return std::nullopt;
    in.kind = *kind;
    return in;
  }
  if (w[0] == "pad" && n == 4 && (w[1] == "down" || w[1] == "up")) {
    in.kind = w[1] == "down" ? K::PadDown : K::PadUp;
    return Int(w[2], in.id) && Int(w[3], in.button) ? std::optional(in) : std::nullopt;
  }
  if (w[0] == "pad" && n == 4 && w[1] == "stick") {
    in.kind = K::PadStick;
    return Float(w[2], in.x) && Float(w[3], in.y) ? std::optional(in) : std::nullopt;
  }
  if (w[0] == "pad" && n == 2 && w[1] == "removed") {
    in.kind = K::PadRemoved;
    return in;
  }
  if (w[0] == "focus" && n == 2 && (w[1] == "lost" || w[1] == "gained")) {
    in.kind = w[1] == "lost" ? K::FocusLost : K::FocusGained;
    return in;
  }
  if (n == 1 && (w[0] == "background" || w[0] == "foreground")) {
    in.kind = w[0] == "background" ? K::Background : K::Foreground;
    return in;
  }
  if (w[0] == "screen" && n == 3) {
    in.kind = K::Screen;
    // Both sides must be at least 1, so "screen 0 720" is refused. The camera's aspect and visible
    // width divide by the height.
    if (!Int(w[1], in.id) || !Int(w[2], in.button) || in.id < 1 || in.button < 1) return std::nullopt;
    return in;
  }
  return std::nullopt;
}

void ApplyPlatformInput(World& world, const PlatformInput& in) {
  InputState& input = world.input();
  const Vector2 p{in.x, in.y};
  switch (in.kind) {
    case K::KeyDown:
      input.KeyDown(in.id);
      break;
    case K::KeyUp:
      input.KeyUp(in.id);
      break;
    case K::MouseDown:
      // The left button is a pointer with a fixed id and shares the calls that touches use, while
      // the right and middle buttons have calls of their own.
      input.PointerDown(InputState::kMousePointer, p);
      break;
    case K::MouseMove:
      input.PointerMove(InputState::kMousePointer, p);
      break;
    case K::MouseUp:
      input.PointerUp(InputState::kMousePointer, p);
      break;
    case K::MouseButtonDown:
      input.MouseButtonDown(in.id);
      break;
    case K::MouseButtonUp:
      input.MouseButtonUp(in.id);
      break;
    case K::TouchDown:
      input.PointerDown(in.id, p);
      break;
    case K::TouchMove:
      input.PointerMove(in.id, p);
      break;
    case K::TouchUp:
      input.PointerUp(in.id, p);
      break;
    case K::PadDown:
      input.GamepadButtonDown(in.id, in.button);
      break;
    case K::PadUp:
      input.GamepadButtonUp(in.id, in.button);
      break;
    case K::PadStick:
      input.GamepadStick(in.x, in.y);
      break;
    case K::PadRemoved:
      // A pad that is gone sends no more stick positions, so a centred one is reported in its
      // place.
      input.GamepadStick(0, 0);
      break;
    case K::Text:
    case K::MouseWheel:
      break;
    case K::FocusLost:
      // Releases made while another window has the focus do not arrive here, so held input is let
      // go now. This comes before the broadcast, so focus callbacks run after the release.
      input.ReleaseAll();
      world.BroadcastApplicationFocus(false);
      break;
    case K::FocusGained:
      world.BroadcastApplicationFocus(true);
      break;
    case K::Background:
      SetApplicationInBackground(world, true);
      break;
    case K::Foreground:
      SetApplicationInBackground(world, false);
      break;
    case K::Screen:
      // Sets the size shared by the whole program rather than something in this world; cameras
      // pick it up the next time view() is called.
      Screen::SetSize(in.id, in.button);
      break;
  }
}

}  // namespace engine
