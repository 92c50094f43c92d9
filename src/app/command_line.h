#pragma once
// The program's options.

#include <optional>
#include <string>

#include "engine/base/clock.h"

namespace quillbox {

struct CommandLine {
  bool headless = false;
  std::optional<unsigned long long> seed;
  std::optional<float> fixedDt;
  std::optional<int> frames;
  std::optional<float> seconds;
  std::string dataDir;
  std::string levels;
  std::string scene;
  std::string input;
  std::string trace;
  std::string screenshot;
  int atFrame = -1;
  bool autoplay = false;
  // bot, or the name of a human timing of the built-in player
  std::string autoplayProfile = "bot";
  bool editor = false;       // the level editor (scene Editor)
  std::string checkLevels;   // a level file to check, then exit
  std::string saveSoak;      // testing aid: the journal of --save-soak
  std::string ads;           // fill | nofill | slow: how the local ads answer
  std::string remoteConfig;  // the local remote-configuration values
  int windowWidth = 1280;
  int windowHeight = 720;
  bool windowGiven = false;
  std::optional<engine::Instant> now;  // the wall clock at the start (UTC); else the real one
  std::string record;                  // write the run's recording to this file
  std::string replay;                  // play this recording again
};

// Fills `out` from argv. Returns an exit code when the program should stop at once (help, bad
// options), or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);

}  // namespace quillbox
