#pragma once
// The program's side of run recordings: the options a recording keeps and gives back, and the
// built-in player watched so that its presses are kept as input.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "engine/core/engine_system.h"
#include "engine/ui/run_recording.h"

namespace quillbox {

// What shaped the run, as a recording's options.
struct RecordedOptions {
  unsigned long long seed = 1;
  int screenWidth = 0, screenHeight = 0;
  std::string now;  // the wall clock at the start (ISO 8601)
};
std::vector<std::pair<std::string, std::string>> RecordingOptions(const CommandLine& options,
                                                                  const RecordedOptions& run);

// The files of the data folder a run starts from (the save, the preferences, the ads settings),
// as recording options: a replay in a fresh data folder starts from the same ones.
std::vector<std::pair<std::string, std::string>> RecordingStartFiles();
// Writes the recorded start files into the data folder when it holds none of them; else
// (the player's own folder, say) it leaves the folder alone. What does not match the recording
// comes back as a text to warn with.
std::vector<std::string> PrepareReplayDataFolder(const engine::RunRecording& recording);

// The options of a replay taken from its recording. An exit code (2) when the command line asks
// for something the recording decides (the message says which).
std::optional<int> TakeOptionsFromRecording(const engine::RunRecording& recording, CommandLine& options);

// Says (in the log, so in the trace) where a replay may not give the recorded run: another
// version of the program, another level file. It plays on.
void WarnAboutReplayDifferences(const engine::RunRecording& recording);

// A short hash of the level file the run reads (the text of --levels, else the shipped one).
std::string LevelFileHash();

// The built-in player, its presses kept by the recorder.
class RecordedAutoPlayer : public engine::EngineSystem {
 public:
  RecordedAutoPlayer(std::unique_ptr<engine::EngineSystem> player, engine::RunRecorder& recorder);
  void Run(engine::World& world, engine::FramePhase phase, float dt) override;

 private:
  std::unique_ptr<engine::EngineSystem> player_;
  engine::RunRecorder& recorder_;
};

}  // namespace quillbox
