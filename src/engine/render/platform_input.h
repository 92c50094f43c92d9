#pragma once
// What the window's event pump makes of the platform's events: one input at a time, applied to
// the world the same way when it comes live and when a recorded run is played again. Each has a
// one-line text form (the lines of a run recording, after the frame number):
//
//   key down|up <SDL key name>            or  key down|up #<key code> (a key without a name)
//   mouse down|move|up <x> <y>            the left button, screen pixels (y up)
//   mouse button down|up right|middle     mouse wheel <x> <y>   (notches, for the tool windows)
//   touch down|move|up <pointer> <x> <y>
//   pad down|up <pad> <button>            pad stick <x> <y>      pad removed
//   text "<JSON string>"                  typed text, for the tool windows
//   focus lost|gained                     background | foreground
//   screen <width> <height>               the drawable size in pixels

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class World;

struct PlatformInput {
  enum class Kind {
    KeyDown,
    KeyUp,
    MouseDown,
    MouseMove,
    MouseUp,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    TouchDown,
    TouchMove,
    TouchUp,
    PadDown,
    PadUp,
    PadStick,
    PadRemoved,
    Text,
    FocusLost,
    FocusGained,
    Background,
    Foreground,
    Screen
  };
  Kind kind = Kind::KeyDown;
  int id = 0;      // key code, mouse button (1 right, 2 middle), pointer or pad
  int button = 0;  // pad button
  float x = 0, y = 0;
  std::string text;

  bool operator==(const PlatformInput&) const = default;
};

std::string PlatformInputText(const PlatformInput& input);
// Nothing when `text` is not one of the forms above.
std::optional<PlatformInput> ParsePlatformInput(std::string_view text);

// What the input does to the world: the input state, the screen's size, focus and pause
// callbacks. Typed text and the wheel are left to the caller (live, the tool windows have them
// already).
void ApplyPlatformInput(World& world, const PlatformInput& input);

}  // namespace engine
