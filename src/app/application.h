#pragma once
// Sets the platform up, runs the start-up hooks, opens the first scene and drives the frames.
// The desktop program runs the frames in a loop of its own; the browser calls Step once an
// animation frame.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "engine/core/event.h"

namespace engine {
class FieldError;
class RunClock;
class RunRecorder;
struct RunRecording;
class WindowSystem;
class World;
}  // namespace engine

namespace quillbox {

class RunArchive;

// Registers every component type and start-up hook of the game (idempotent).
void RegisterGame();

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Sets everything up and asks for the first scene. An exit code when the run cannot start
  // (bad options, no display); then Finish is not called.
  std::optional<int> Start(const CommandLine& given);
  // Runs one frame; false once the run is over (frames or seconds done, quit, stopped from
  // outside, broken content), and then on every later call.
  bool Step();
  // The phone (or the browser's page) sends the game away or brings it back.
  void SendToBackground(bool background);
  // Saves the preferences and closes the trace; the process exit code.
  int Finish();

 private:
  void BrokenContent(const engine::FieldError& e);
  bool Stop();
  bool StopFromOutside(const std::string& signal, int exitCode);
  // Writes the recording so far (the data folder's and --record's); `land` waits for the disk.
  void KeepRecording(bool land);
  // Reads --replay's recording and takes the run's options from it; an exit code when it cannot.
  std::optional<int> ReadReplay(CommandLine& options);

  std::shared_ptr<engine::RunClock> clock_;
  std::unique_ptr<engine::RunRecorder> recorder_;
  std::unique_ptr<RunArchive> archive_;
  int keepEvery_ = 1;
  std::string recordFile_;
  std::unique_ptr<engine::RunRecording> replay_;
  std::unique_ptr<engine::World> world_;
  engine::Subscription sceneTrace_;
  engine::WindowSystem* window_ = nullptr;  // owned by the world
  bool started_ = false;
  bool over_ = false;
  bool fixedStep_ = true;
  bool screenshotAsked_ = false;
  bool untilScreenshot_ = false;
  float dt_ = 0;
  int frameLimit_ = -1;
  int frame_ = 0;
  int atFrame_ = 0;
  int exitCode_ = 0;
  std::chrono::steady_clock::time_point last_;
};

// Runs the game as the command line asks, frame after frame; returns the process exit code.
int RunApplication(const CommandLine& options);

}  // namespace quillbox
