/*
 * Parses a text script into events sorted by frame, then replays them into the world's input
 * state, the world's broadcasts or the installed handlers. Parsing refuses malformed lines up
 * front, so the replay relies on key names and wheel counts being valid. A cursor into the sorted
 * list moves forward only, which is why each event plays once. The handlers are statics shared by
 * every instance, and they are looked up when an event plays, so they may be installed after the
 * script is parsed.
 */
#include "engine/ui/input_script.h"

#include <SDL_keyboard.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <type_traits>

#include "engine/base/log.h"
#include "engine/base/number_text.h"
#include "engine/core/world.h"
#include "engine/render/window_system.h"
#include "engine/serialization/fields.h"
#include "engine/ui/debug_gui.h"

namespace engine {

std::vector<ScriptedInputEvent> ParseInputScript(const std::string& text, const std::string& source) {
  std::vector<ScriptedInputEvent> events;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Throws, so the code after each check may rely on what was checked; lineNo is captured by
  // reference and names the line being read.
  auto bad = [&](const std::string& why) { throw FieldError(source + ":" + std::to_string(lineNo) + ": " + why); };
  // A whole token as a number of the type: "12abc", "1e9" for a frame, "nan" or "1e39" for a
  // float are refused.
  auto number = [](std::istream& in, auto& value) -> bool {
    std::string token;
    if (!(in >> token)) return false;
    if constexpr (std::is_floating_point_v<std::decay_t<decltype(value)>>) {
      return NumberText::Parse(token, value) && std::isfinite(value);
    } else {
      const char* end = token.data() + token.size();
      // from_chars takes a minus but no leading plus, so "+5" is refused; stopping short of the
      // end reveals trailing characters, and a value too large for the type sets ec.
      const auto [ptr, ec] = std::from_chars(token.data(), end, value);
      return ec == std::errc() && ptr == end;
    }
  };
  while (std::getline(in, line)) {
    ++lineNo;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    ScriptedInputEvent e;
    std::string verb;
    if (!number(ls, e.frame) || e.frame < 0) bad("expected a frame number");
    if (!(ls >> verb)) bad("expected an event");
    using K = ScriptedInputEvent::Kind;
    if (verb == "press" || verb == "release") {
      e.kind = verb == "press" ? K::Press : K::Release;
      if (!(ls >> e.target)) bad("expected a button name");
    } else if (verb == "key") {
      std::string dir;
      ls >> dir;
      if (dir != "down" && dir != "up") bad("expected key down or key up");
      e.kind = dir == "down" ? K::KeyDown : K::KeyUp;
      // Takes the rest of the line, so a name with spaces such as "Left Shift" stays whole. With
      // nothing left the read fails and the target stays empty, which the next check reports.
      std::getline(ls >> std::ws, e.target);
      if (e.target.empty()) bad("expected a key name");
      // A misspelt key stops the parse here; Run looks the name up again without checking it.
      if (SDL_GetKeyFromName(e.target.c_str()) == SDLK_UNKNOWN) bad("unknown key '" + e.target + "'");
    } else if (verb == "click") {
      e.kind = K::Click;
      std::getline(ls >> std::ws, e.target);
      if (e.target.empty()) bad("expected an object path");
    } else if (verb == "tap") {
      e.kind = K::Tap;
      if (!number(ls, e.x) || !number(ls, e.y)) bad("expected tap X Y, two numbers of screen pixels");
    } else if (verb == "mouse") {
      std::string what;
      ls >> what;
      if (what == "wheel") {
        e.kind = K::MouseWheel;
        // Read as an integer so that "1.5" is refused, and only then stored in the float x.
        int notches = 0;
        if (!number(ls, notches) || notches == 0 || notches < -100 || notches > 100)
          bad("expected mouse wheel N, whole notches from -100 to 100 but not 0");
        e.x = static_cast<float>(notches);
        // Added here because the continue skips the shared push at the end of the loop.
        events.push_back(std::move(e));
        continue;
      }
      if (what != "down" && what != "move" && what != "up")
        bad("expected mouse down, mouse move, mouse up or mouse wheel");
      e.kind = what == "down" ? K::MouseDown : what == "move" ? K::MouseMove : K::MouseUp;
      // Remembers where the coordinates may start: in "mouse down 10 20" the word read is "10",
      // and going back lets x read it again.
      const auto at = ls.tellg();
      std::string word;
      if (ls >> word && word == "world")
        e.worldPoint = true;
      else
        ls.seekg(at);
      if (!number(ls, e.x) || !number(ls, e.y))
        bad("expected mouse " + what + " [world] X Y, two numbers (screen pixels or world units)");
    } else if (verb == "text") {
      e.kind = K::Text;
      std::getline(ls >> std::ws, e.target);
      if (e.target.empty()) bad("expected the text to type");
    } else if (verb == "focus") {
      std::string what;
      ls >> what;
      if (what != "lost" && what != "gained") bad("expected focus lost or focus gained");
      e.kind = what == "lost" ? K::FocusLost : K::FocusGained;
    } else if (verb == "background") {
      e.kind = K::Background;
    } else if (verb == "foreground") {
      e.kind = K::Foreground;
    } else if (verb == "close") {
      e.kind = K::Close;
    } else {
      bad("unknown event '" + verb + "'");
    }
    events.push_back(std::move(e));
  }
  // The file need not be in frame order. The sort must be stable, so that a press and a release
  // written for the same frame keep their order.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  return events;
}

ScriptedInput::ScriptedInput(std::vector<ScriptedInputEvent> events) : events_(std::move(events)) {}

// Returns a reference, so assigning to the result installs the handler. The static is built on the
// first call, so it can be set even while other statics are being initialised.
std::function<bool(World&, const std::string&)>& ScriptedInput::ClickHandler() {
  static std::function<bool(World&, const std::string&)> handler;
  return handler;
}
std::function<void(World&, float, float)>& ScriptedInput::TapHandler() {
  static std::function<void(World&, float, float)> handler;
  return handler;
}
std::function<void(World&, const ScriptedInputEvent&)>& ScriptedInput::MouseHandler() {
  static std::function<void(World&, const ScriptedInputEvent&)> handler;
  return handler;
}
std::function<void(World&, const std::string&)>& ScriptedInput::TextHandler() {
  static std::function<void(World&, const std::string&)> handler;
  return handler;
}
std::function<void(World&, bool)>& ScriptedInput::BackgroundHandler() {
  static std::function<void(World&, bool)> handler;
  return handler;
}

// Plays everything due by the current frame. An event whose frame has already passed is still
// played, in order, rather than dropped.
void ScriptedInput::Run(World& world, FramePhase, float) {
  const int frame = world.time().frameCount;
  InputState& input = world.input();
  constexpr int kScriptSource = 2000;
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    // The cursor moves on before the event is carried out, so finished() is already true while the
    // last event is being handled.
    const ScriptedInputEvent& e = events_[next_++];
    using K = ScriptedInputEvent::Kind;
    switch (e.kind) {
      case K::Press:
        input.PressButton(e.target, kScriptSource);
        break;
      case K::Release:
        input.ReleaseButton(e.target, kScriptSource);
        break;
      case K::KeyDown:
        input.KeyDown(SDL_GetKeyFromName(e.target.c_str()));
        break;
      case K::KeyUp:
        input.KeyUp(SDL_GetKeyFromName(e.target.c_str()));
        break;
      case K::Click:
        // A missing handler is logged just like a click that found nothing; a tap or text without
        // a handler is dropped silently.
        if (!ClickHandler() || !ClickHandler()(world, e.target))
          Debug::LogError("Scripted click found no button at '" + e.target + "'");
        break;
      case K::Tap:
        if (TapHandler()) TapHandler()(world, e.x, e.y);
        break;
      case K::MouseDown:
      case K::MouseMove:
      case K::MouseUp:
        if (MouseHandler()) {
          MouseHandler()(world, e);
        } else {
          const Vector2 p{e.x, e.y};
          if (e.kind == K::MouseDown)
            input.PointerDown(InputState::kMousePointer, p);
          else if (e.kind == K::MouseMove)
            input.PointerMove(InputState::kMousePointer, p);
          else
            input.PointerUp(InputState::kMousePointer, p);
        }
        break;
      // x holds a whole count other than 0, from -100 to 100; -3 makes three calls of -1.
      case K::MouseWheel:
        // A notch at a time, as the window reports them.
        for (int i = 0; i < static_cast<int>(std::fabs(e.x)); ++i) DebugGui::ScriptWheel(0, e.x > 0 ? 1 : -1);
        break;
      case K::Text:
        if (TextHandler()) TextHandler()(world, e.target);
        break;
      case K::FocusLost:
        // Held input is let go before the world hears of the lost focus; gaining focus presses
        // nothing again.
        input.ReleaseAll();
        world.BroadcastApplicationFocus(false);
        break;
      case K::FocusGained:
        world.BroadcastApplicationFocus(true);
        break;
      case K::Background:
        // An installed handler takes the place of the broadcast, so the pause callbacks are then
        // left to it.
        if (BackgroundHandler())
          BackgroundHandler()(world, true);
        else
          world.BroadcastApplicationPause(true);
        break;
      case K::Close:
        // A refused close is not tried again, as the cursor has already passed the event.
        if (WindowSystem::MayClose()) world.RequestQuit();
        break;
      case K::Foreground:
        if (BackgroundHandler())
          BackgroundHandler()(world, false);
        else
          world.BroadcastApplicationPause(false);
        break;
    }
  }
}

}  // namespace engine
