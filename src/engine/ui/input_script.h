#pragma once
// Scripted input (--input FILE): one event a line, applied at the start of the named frame
// through the same path as live input.
//
//   <frame> press|release Jump|Hold|Fire1
//   <frame> key down|up <key name>        (SDL key names: A, Space, Up, ...)
//   <frame> click <object path>           (a UI button, e.g. Canvas/PausePopup/Home, or a
//                                          tool window's item, e.g. Levels/Save over)
//   <frame> tap <x> <y>                   (screen pixels)
//   <frame> mouse down|move|up <x> <y>    (the left button, screen pixels)
//   <frame> mouse down|move|up world <x> <y>   (the same at a world point of the main camera)
//   <frame> mouse wheel <notches>         (whole notches: above 0 away from the user, below 0 toward)
//   <frame> text <characters>             (typed into the tool field being edited)
//   <frame> focus lost|gained
//   <frame> background|foreground         (the phone sends the app away and back)
//   <frame> close                         (the window's close button: a tool may ask first)
// Blank lines and lines starting with # are ignored.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

struct ScriptedInputEvent {
  enum class Kind {
    Press,
    Release,
    KeyDown,
    KeyUp,
    Click,
    Tap,
    FocusLost,
    FocusGained,
    Background,
    Foreground,
    MouseDown,
    MouseMove,
    MouseUp,
    MouseWheel,
    Text,
    Close
  };
  int frame = 0;
  Kind kind = Kind::Press;
  std::string target;       // button, key name or object path
  float x = 0, y = 0;       // mouse wheel: x is the notches
  bool worldPoint = false;  // mouse events: x, y are world units
};

// Throws FieldError naming the line of a malformed event (a bad number included).
std::vector<ScriptedInputEvent> ParseInputScript(const std::string& text, const std::string& source);

class ScriptedInput : public EngineSystem {
 public:
  explicit ScriptedInput(std::vector<ScriptedInputEvent> events);
  void Run(World& world, FramePhase phase, float dt) override;
  bool finished() const { return next_ >= events_.size(); }

  // How clicks and taps reach the UI; set by the UI layer. A click that finds no target logs
  // an error.
  static std::function<bool(World&, const std::string& path)>& ClickHandler();
  static std::function<void(World&, float x, float y)>& TapHandler();
  // How mouse events and typed text reach the interface and tool windows; without a handler
  // the mouse goes to the input state alone (a world point as if it were screen pixels).
  static std::function<void(World&, const ScriptedInputEvent&)>& MouseHandler();
  static std::function<void(World&, const std::string& text)>& TextHandler();
  // How the app is sent to the background and back (pause callbacks, drawing stops).
  static std::function<void(World&, bool background)>& BackgroundHandler();

 private:
  std::vector<ScriptedInputEvent> events_;
  size_t next_ = 0;
};

}  // namespace engine
