/*
 * Writes a run as lines of text, reads that text back, and feeds the parsed input to a world
 * again. The recorder appends to one string in call order; the parser sorts the lines by their
 * first word into separate lists and rejects frame numbers that go backwards. Each replay system
 * owns one such list and a cursor that only moves forward, so an entry is played once, on the
 * first run whose frame count has reached it.
 */
#include "engine/ui/run_recording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/base/input_state.h"
#include "engine/base/number_text.h"
#include "engine/core/world.h"
#include "engine/serialization/fields.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/input_script.h"

namespace engine {

namespace {

constexpr std::string_view kFirstLine = "run-recording 1";

// The number must fill the word: "12x", "-1", an empty word and a value too large for int all
// fail. `out` may be written even then ("12x" leaves 12), so use it only on success.
bool Whole(std::string_view word, int& out) {
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && ptr == word.data() + word.size() && out >= 0;
}

// The first word and the rest after one space.
std::pair<std::string_view, std::string_view> Split(std::string_view line) {
  // Only the first space splits, so "window 1280 720" gives "window" and "1280 720". Both parts
  // are views into the caller's line and last no longer than it does.
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

}  // namespace

std::optional<std::string> RunRecording::Option(const std::string& key) const {
  // If a key was written twice, the first one wins.
  for (const auto& [k, v] : options)
    if (k == key) return v;
  return std::nullopt;
}

std::optional<float> RunRecording::StepOf(int frame) const {
  // Steps are in frame order; the last one at or before the frame holds.
  auto it = std::upper_bound(steps.begin(), steps.end(), frame, [](int f, const Step& s) { return f < s.frame; });
  // With steps at frames 1 and 40, frame 39 finds the entry for 40 and steps back to 1, while
  // frame 40 finds the end and steps back to 40.
  if (it == steps.begin()) return std::nullopt;
  return std::prev(it)->dt;
}

RunRecording RunRecording::Parse(const std::string& text, const std::string& source) {
  RunRecording r;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  bool first = true;
  int lastFrame = 0;
  // Throws, so nothing after a call to it runs. lineNo is captured by reference and names the line
  // being read.
  auto bad = [&](const std::string& why) { throw FieldError(source + ":" + std::to_string(lineNo) + ": " + why); };
  auto inOrder = [&](int frame) {
    // Equal frames pass, since one frame can have a step and several inputs. Bot lines and
    // numbered lines share this order.
    if (frame < lastFrame) bad("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
    lastFrame = frame;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string_view line(raw);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    if (first) {
      if (line != kFirstLine) bad("not a run recording (it starts with '" + std::string(kFirstLine) + "')");
      first = false;
      continue;
    }
    const auto [word, rest] = Split(line);
    int frame = 0;
    if (word == "input") {
      // Kept as text with its newline and not checked here. These lines carry no frame, so they
      // leave lastFrame alone.
      r.script.append(rest).push_back('\n');
    } else if (word == "bot") {
      std::istringstream ws{std::string(rest)};
      std::string f, what, a, b, more;
      Press p;
      // Exactly four words must follow "bot": the read of a fifth has to fail. A button name
      // therefore cannot contain spaces.
      const bool read = static_cast<bool>(ws >> f >> what >> a >> b) && !(ws >> more) && Whole(f, p.frame);
      if (read && (what == "press" || what == "release") && Whole(b, p.source)) {
        p.kind = what == "press" ? Press::Kind::Press : Press::Kind::Release;
        p.button = a;
      } else if (read && what == "tap" && NumberText::Parse(a, p.x) && NumberText::Parse(b, p.y) &&
                 std::isfinite(p.x) && std::isfinite(p.y)) {
        p.kind = Press::Kind::Tap;
      } else {
        bad("expected bot <frame> press|release <button> <source>, or bot <frame> tap <x> <y>");
      }
      inOrder(p.frame);
      r.presses.push_back(std::move(p));
    } else if (word == "end") {
      if (!Whole(rest, r.frames)) bad("expected end <frames>");
    } else if (Whole(word, frame)) {
      if (frame < 1) bad("frames count from 1");
      inOrder(frame);
      const auto [verb, value] = Split(rest);
      if (verb == "dt") {
        float dt = 0;
        if (!NumberText::Parse(value, dt) || !std::isfinite(dt) || dt <= 0) bad("expected dt <seconds above 0>");
        // Frames arrive in order, so comparing with the last step is enough to keep the steps
        // strictly ascending, which the binary search in StepOf relies on.
        if (!r.steps.empty() && r.steps.back().frame == frame) bad("two steps for frame " + std::to_string(frame));
        r.steps.push_back({frame, dt});
      } else if (verb == "stop") {
        if (value.empty()) bad("expected stop <signal>");
        r.stopFrame = frame;
        r.stopSignal = std::string(value);
      } else if (std::optional<PlatformInput> input = ParsePlatformInput(rest)) {
        r.live.push_back({frame, std::move(*input)});
      } else {
        bad("unknown input '" + std::string(rest) + "'");
      }
    } else if (!word.empty() && !rest.empty() && lastFrame == 0) {
      // lastFrame is still 0 only until a frame from 1 up has been read; after that, an option is
      // an error. The value keeps its spaces.
      r.options.emplace_back(std::string(word), std::string(rest));
    } else {
      bad("expected an option before the frames, or <frame> and an event");
    }
  }
  if (first) bad("empty: not a run recording");
  // Without an end line the last frame seen sets the length: input last given at frame 57 makes 57
  // frames.
  if (r.frames == 0) r.frames = std::max(lastFrame, r.steps.empty() ? 0 : r.steps.back().frame);
  if (r.steps.empty() || r.steps.front().frame != 1) {
    lineNo = 0;
    if (r.frames > 0) bad("no step for frame 1");
  }
  return r;
}

RunRecorder::RunRecorder(const std::vector<std::pair<std::string, std::string>>& options) {
  // The options go in at construction because Parse accepts them only before the first frame.
  body_.append(kFirstLine).push_back('\n');
  for (const auto& [key, value] : options) body_.append(key).append(" ").append(value).push_back('\n');
}

void RunRecorder::Step(int frame, float dt) {
  // Only changes are written: the same dt for frames 1 to 99 and another at 100 give two lines,
  // and StepOf fills the gaps. The comparison is exact, so the smallest difference gets its own
  // line.
  if (lastDt_ && *lastDt_ == dt) return;
  lastDt_ = dt;
  body_.append(std::to_string(frame)).append(" dt ").append(NumberText::Shortest(dt)).push_back('\n');
}

void RunRecorder::Live(int frame, const PlatformInput& input) {
  body_.append(std::to_string(frame)).append(" ").append(PlatformInputText(input)).push_back('\n');
}

void RunRecorder::Script(const std::string& scriptText) {
  std::istringstream in(scriptText);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    // Blank lines and comments are dropped here, since behind the "input " prefix Parse would no
    // longer skip them.
    if (first == std::string::npos || line[first] == '#') continue;
    body_.append("input ").append(line).push_back('\n');
  }
}

void RunRecorder::Press(int frame, bool down, const std::string& button, int source) {
  body_.append("bot ").append(std::to_string(frame)).append(down ? " press " : " release ").append(button);
  body_.append(" ").append(std::to_string(source)).push_back('\n');
}

void RunRecorder::Tap(int frame, float x, float y) {
  body_.append("bot ").append(std::to_string(frame)).append(" tap ").append(NumberText::Shortest(x));
  body_.append(" ").append(NumberText::Shortest(y)).push_back('\n');
}

void RunRecorder::Stop(int frame, const std::string& signal) {
  body_.append(std::to_string(frame)).append(" stop ").append(signal).push_back('\n');
}

// The end line is added to a copy, so recording can go on and Text can be called again later.
std::string RunRecorder::Text(int frames) const { return body_ + "end " + std::to_string(frames) + "\n"; }

LiveInputReplay::LiveInputReplay(std::vector<RunRecording::Live> live) : live_(std::move(live)) {}

void LiveInputReplay::Run(World& world, FramePhase, float) {
  const int frame = world.time().frameCount;
  using K = PlatformInput::Kind;
  std::optional<Vector2> mouse;
  bool pressed = false;
  // `<=` also catches up on entries whose frame was passed without a run. It needs the list in
  // frame order, as Parse leaves it.
  while (next_ < live_.size() && live_[next_].frame <= frame) {
    const PlatformInput& in = live_[next_++].input;
    ApplyPlatformInput(world, in);
    // Live, the tool windows read these from the platform's events themselves.
    if (in.kind == K::Text) DebugGui::TypeText(in.text);
    if (in.kind == K::MouseWheel) DebugGui::ScriptWheel(in.id, in.button);
    if (in.kind == K::MouseDown || in.kind == K::MouseMove || in.kind == K::MouseUp) {
      // Back to the window's own pixel (the pump names a pixel by its middle, y up).
      mouse = Vector2{in.x - 0.5f, in.y + 0.5f};
      pressed = pressed || in.kind == K::MouseDown;
    }
  }
  // Several mouse events in one frame are merged into one call with the last position; without
  // any, the tool windows' mouse is left alone.
  if (!mouse) return;
  const bool down = world.input().IsPointerDown(InputState::kMousePointer);
  // Pressed during these events yet no longer down means the press and release shared a frame. The
  // final state alone would hide that click.
  if (pressed && !down)
    DebugGui::ScriptMouseBriefPress(*mouse);
  else
    DebugGui::ScriptMouse(*mouse, down);
}

PressReplay::PressReplay(std::vector<RunRecording::Press> presses) : presses_(std::move(presses)) {}

void PressReplay::Run(World& world, FramePhase, float) {
  const int frame = world.time().frameCount;
  while (next_ < presses_.size() && presses_[next_].frame <= frame) {
    const RunRecording::Press& p = presses_[next_++];
    using K = RunRecording::Press::Kind;
    // The cursor has already moved on, so a tap with no handler set is dropped, not retried.
    if (p.kind == K::Press)
      world.input().PressButton(p.button, p.source);
    else if (p.kind == K::Release)
      world.input().ReleaseButton(p.button, p.source);
    else if (ScriptedInput::TapHandler())
      ScriptedInput::TapHandler()(world, p.x, p.y);
  }
}

}  // namespace engine
