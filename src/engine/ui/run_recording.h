#pragma once
// A run kept so that it can be played again: the options that shaped it, then frame by frame its
// time step and its input. Text, one line each, scripted input's form extended:
//
//   run-recording 1                     the first line
//   <key> <value>                       the options (version, seed, window, screen, scene, levels,
//                                       now, autoplay, editor, ads), before any frame
//   <frame> dt <seconds>                the step of this frame and of those after it
//   <frame> <platform input>            input as the window's pump applied it (platform_input.h),
//                                       at the start of the frame, before the interface reads it
//   input <scripted input line>         scripted input (input_script.h), applied where it is
//   bot <frame> press|release <button> <source>   a built-in player's presses and taps (a popup's
//   bot <frame> tap <x> <y>                        button), applied where the player would
//   <frame> stop <signal>               stopped from outside at the end of that frame
//   end <frames>                        how many frames the run had
//
// Blank lines and lines starting with # are ignored. A recording cut short (no end line) plays
// the frames it has.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/render/platform_input.h"

namespace engine {

struct RunRecording {
  struct Step {
    int frame = 0;
    float dt = 0;
  };
  struct Live {
    int frame = 0;
    PlatformInput input;
  };
  struct Press {
    enum class Kind { Press, Release, Tap };
    int frame = 0;
    Kind kind = Kind::Press;
    std::string button;
    int source = 0;
    float x = 0, y = 0;
  };

  std::vector<std::pair<std::string, std::string>> options;  // in the order written
  std::vector<Step> steps;
  std::vector<Live> live;
  std::string script;  // the scripted input lines, as ParseInputScript reads them
  std::vector<Press> presses;
  int frames = 0;
  int stopFrame = -1;
  std::string stopSignal;

  std::optional<std::string> Option(const std::string& key) const;
  // The step of `frame` (the last one given at or before it), or nothing before the first.
  std::optional<float> StepOf(int frame) const;

  // Throws FieldError naming the line of anything it cannot read.
  static RunRecording Parse(const std::string& text, const std::string& source);
};

// Writes a recording as the run goes.
class RunRecorder {
 public:
  explicit RunRecorder(const std::vector<std::pair<std::string, std::string>>& options);
  void Step(int frame, float dt);
  void Live(int frame, const PlatformInput& input);
  // The scripted input of the run: its lines, kept for their own place in the frame.
  void Script(const std::string& scriptText);
  void Press(int frame, bool down, const std::string& button, int source);
  void Tap(int frame, float x, float y);
  void Stop(int frame, const std::string& signal);
  // The recording of the first `frames` frames.
  std::string Text(int frames) const;

 private:
  std::string body_;
  std::optional<float> lastDt_;
};

// Plays the live input of a recording at the start of each frame (first of the input systems).
class LiveInputReplay : public EngineSystem {
 public:
  explicit LiveInputReplay(std::vector<RunRecording::Live> live);
  void Run(World& world, FramePhase phase, float dt) override;

 private:
  std::vector<RunRecording::Live> live_;
  size_t next_ = 0;
};

// Plays a built-in player's recorded presses and taps where the player would have made them.
class PressReplay : public EngineSystem {
 public:
  explicit PressReplay(std::vector<RunRecording::Press> presses);
  void Run(World& world, FramePhase phase, float dt) override;

 private:
  std::vector<RunRecording::Press> presses_;
  size_t next_ = 0;
};

}  // namespace engine
