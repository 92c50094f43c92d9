/*
 * Runs the game as a program: turns the command line into a world with its systems, steps it until
 * a limit, a quit or a signal ends it, and writes out what must be kept. The calls go Start, then
 * Step until it returns false, then Finish. A value from Start is an exit code to leave with at
 * once; an empty one means go on, even after broken content, where over_ makes the first Step
 * return false. A run is either recorded through recorder_ or played from replay_, never both, and
 * frame_ counts the finished frames for either.
 */
#include "app/application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/recorded_run.h"
#include "app/run_archive.h"
#include "app/save_soak.h"
#include "audio/audio_registration.h"
#include "autoplay/auto_player.h"
#include "autoplay/human_timing.h"
#include "bosses/bosses_registration.h"
#include "data/data_manager.h"
#include "data/data_registration.h"
#include "data/level_data.h"
#include "editor/editor_registration.h"
#include "editor/level_checks.h"
#include "editor/tool_create_level.h"
#include "effects/effects_registration.h"
#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/stop_signals.h"
#include "engine/core/component_registry.h"
#include "engine/core/startup.h"
#include "engine/core/template_asset.h"
#include "engine/core/world.h"
#include "engine/engine_setup.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/preferences.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/render/platform_input.h"
#include "engine/render/screen.h"
#include "engine/render/window_system.h"
#include "engine/sdk/local_ads_sdk.h"
#include "engine/sdk/local_remote_config_sdk.h"
#include "engine/ui/input_script.h"
#include "engine/ui/run_recording.h"
#include "gameplay/gameplay_registration.h"
#include "level_objects/level_objects_registration.h"
#include "menus/menus_registration.h"
#include "player/player_registration.h"
#include "popups/popup_base.h"
#include "popups/popups_registration.h"
#include "services/google_ads_manager.h"
#include "services/my_fire_base_core.h"
#include "services/services_registration.h"

namespace quillbox {

using namespace engine;

// Fills the global component registry and the list of start-up hooks. The hooks do not run here:
// Start calls them through RunAll once the world has its systems.
void RegisterGame() {
  ComponentRegistry& registry = ComponentRegistry::Global();
  RegisterEngineComponents(registry);
  RegisterGameplayComponents(registry);
  RegisterDataComponents(registry);
  RegisterEditorComponents(registry);
  RegisterAudioGameComponents(registry);
  RegisterEffectsComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterLevelObjectsComponents(registry);
  RegisterPopupsComponents(registry);
  RegisterServicesComponents(registry);
  RegisterBossesComponents(registry);
  RegisterMenusComponents(registry);
  StartupHooks::Register("SceneManagers", &SceneManagers::Initialize);
  StartupHooks::Register("GoogleAdsManager", &GoogleAdsManager::Initialize);
  StartupHooks::Register("MyFireBaseCore", &MyFireBaseCore::Initialize);
  StartupHooks::Register("AntiSleepMode", &AntiSleepMode::Initialize);
}

namespace {

// The step when the options give none. At 60 frames to a second of game time, the 600 frames below
// come to 10 seconds between two kept recordings.
constexpr float kHeadlessDt = 1.0f / 60.0f;
// A run that crashes still leaves its recording up to the last few seconds.
constexpr int kKeepRecordingEvery = 600;

// The outside services' local stand-ins: how ads answer (the settings file "ads.json" in the data
// folder, then --ads) and where remote values come from (--remote-config).
bool ConfigureLocalSdks(const CommandLine& options) {
  // Later sources win: the defaults, then ads.json, then --ads, which replaces the mode and leaves
  // the file's other settings alone. A faulty file is just a warning, while a faulty --ads ends
  // the start. The data folder must be set before this call, and the start-up hooks must come
  // after it.
  LocalAdsSettings ads;
  const std::string settingsFile = Files::Combine(Files::persistentDataPath(), "ads.json");
  if (auto text = Files::ReadAllText(settingsFile, Files::kSettingsLimit)) {
    std::string error;
    ads = LocalAdsSettings::FromJsonText(*text, settingsFile, error);
    if (!error.empty()) Debug::LogWarning("Ads settings: " + error);
  }
  if (!options.ads.empty() && !LocalAdsSettings::ParseMode(options.ads, ads.mode)) {
    std::fprintf(stderr, "--ads: expected fill, nofill or slow\n");
    return false;
  }
  LocalAdsSdk::DefaultSettings() = ads;
  LocalRemoteConfigSdk::DefaultFile() = options.remoteConfig;
  return true;
}

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  // A variable that is set but empty counts as no display.
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
#endif
}

// The run's wall clock: --now, or the real clock read once, to the millisecond. Every read of
// the game goes through it and it moves only with the frames, so a run played again with the
// same frame times reads the same clock.
std::shared_ptr<RunClock> StartWallClock(const std::optional<Instant>& now) {
  // A clock left from an earlier run is taken out first, so that UtcNow() below reads the real
  // time.
  Clock::Set(nullptr);
  if (now) return std::make_shared<RunClock>(*now);
  const Instant real = std::chrono::floor<std::chrono::milliseconds>(Clock::UtcNow());
  return std::make_shared<RunClock>(real, Clock::UtcOffset());
}

}  // namespace

Application::Application() = default;
Application::~Application() {
  // Start can return before it has set a clock, so the global one is reset just when this object
  // made one.
  if (clock_) Clock::Set(nullptr);
}

std::optional<int> Application::Start(const CommandLine& given) {
  // Works on a copy because ReadReplay changes the options to those of the recording.
  CommandLine options = given;
  StopSignals::Install();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");        // SDL would turn them into a quit without the save
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key closes menus, not the app
  if (!Files::IsDirectory(Resources::root())) {
    std::fprintf(stderr, "quillbox-trek: the game's content folder %s is missing\n", Resources::root().c_str());
    return 1;
  }
  // Checking levels is a whole run of its own: it ends here with its own exit code, before a
  // clock, a trace or a world exists.
  if (!options.checkLevels.empty()) return LevelChecks::RunOnFile(options.checkLevels);
  // Has to come before the clock, the folders and the seed below, since they are taken from
  // options the recording may change.
  if (!options.replay.empty()) {
    if (auto failed = ReadReplay(options)) return failed;
  }
  clock_ = StartWallClock(options.now);
  Clock::Set(clock_);
  // Set before anything uses the data folder: the ads settings, the clean-up of temporary files
  // and the run archive all ask for this path further down.
  if (!options.dataDir.empty()) Files::SetPersistentDataPath(options.dataDir);
  LevelDataFile::SetOverrideFile(options.levels);
  ToolCreateLevel::InAuthoring() = options.editor;
  // Outside the editor the override is emptied, so that a path set by an earlier run in the same
  // process does not linger.
  ToolCreateLevel::LevelFileOverride() = options.editor ? options.levels : std::string();
  // Without a given seed a headless run uses 1, so two such runs draw the same random numbers,
  // while a windowed run takes the clock's ticks. The value goes into the recording's options as
  // well.
  const unsigned long long seed = options.seed.value_or(static_cast<unsigned long long>(
      options.headless ? 1 : std::chrono::steady_clock::now().time_since_epoch().count()));
  Random::InitState(seed);
  if (!options.trace.empty() && !Trace::Open(options.trace)) {
    std::fprintf(stderr, "Couldn't open the trace file %s\n", options.trace.c_str());
    return 2;
  }
  // From here on Finish has something to save and close; until then it just returns the exit code.
  started_ = true;
  // Copies log lines into the trace. Any level other than Error is written as "info".
  Debug::SetTap([](LogLevel level, std::string_view text) {
    Trace::Emit("log", {{"level", level == LogLevel::Error ? "error" : "info"}, {"text", std::string(text)}});
  });
  if (options.trace == "-") Debug::SetMuted(true);  // the trace owns standard output
  // The same run in another folder gives the same trace.
  Trace::HidePath(Files::persistentDataPath(), "<data>");
  for (const std::string& name : Files::RemoveStaleTemporaryFiles(Files::persistentDataPath()))
    Debug::Log("Removed " + name + ", left by a save that was cut short");
  if (replay_)
    for (const std::string& warning : PrepareReplayDataFolder(*replay_)) Debug::LogWarning(warning);

  if (!ConfigureLocalSdks(options)) return 2;
  RegisterGame();
  world_ = std::make_unique<World>();
  World& world = *world_;
  world.MakeCurrent();
  // A scene that is not there is broken content, like a broken one.
  world.sceneSource = [](const std::string& name) { return Resources::Require<TemplateAsset>("scenes/" + name); };
  // Subscribed before the first scene is loaded, so that scene is in the trace too.
  sceneTrace_ = world.sceneActivated.Subscribe([](const std::string& name) { Trace::Emit("scene", {{"name", name}}); });

  Screen::SetSize(options.windowWidth, options.windowHeight);
  if (replay_) {
    // Headless, the screen is the one the run was recorded on (a window's drawable size may differ).
    int w = 0, h = 0;
    // Both numbers must be there and positive: "1280x720" sets the size, while a recording without
    // the option gives an empty text, matches nothing and leaves the size from the options.
    if (std::sscanf(replay_->Option("screen").value_or("").c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
      Screen::SetSize(w, h);
  }
  if (!options.headless) {
    if (!HasDisplay()) {
      std::fprintf(stderr, "No display found: use --headless.\n");
      return 2;
    }
    auto w = WindowSystem::Open({options.windowWidth, options.windowHeight, "Quillbox Trek", true});
    if (!w) return 1;
    // The plain pointer is taken before the window moves into the world, which owns it from then
    // on. In a headless run it stays null, so later uses test it first.
    window_ = w.get();
    if (!options.screenshot.empty()) window_->RequestScreenshot(options.screenshot, options.atFrame);
    world.AddSystem(std::move(w), {FramePhase::PollInput, FramePhase::Render});
  }
  if (!replay_) {
    // Every run is recorded: kept among the last runs of the data folder, and in --record's file.
    recordFile_ = options.record;
    // An editor session leaves the player's folder alone: its recording only goes to --record.
    if (!options.editor) archive_ = std::make_unique<RunArchive>(RunArchive::FolderIn(Files::persistentDataPath()));
    // Made after the screen size is settled, because the seed, the size and the clock's start are
    // written down as the conditions the run has to be repeated under.
    recorder_ = std::make_unique<RunRecorder>(
        RecordingOptions(options, {seed, Screen::width(), Screen::height(), Clock::FormatUtc(clock_->start())}));
    // A save soak keeps the recording after each frame instead of once in 600.
    keepEvery_ = options.saveSoak.empty() ? kKeepRecordingEvery : 1;
    if (window_)
      window_->SetInputTap([this](World&, const PlatformInput& in) {
        // frame_ goes up after World::Frame returns, so the frame now running is frame_ + 1. Step
        // and SendToBackground number their entries the same way, and Step asks the replay for its
        // times by that number.
        recorder_->Live(frame_ + 1, in);
        if (in.kind == PlatformInput::Kind::Background) KeepRecording(true);
      });
  }
  if (replay_) {
    WarnAboutReplayDifferences(*replay_);
    // What the recording holds comes first, where the window's events would.
    if (window_) window_->SetLiveInputIgnored(true);
    world.AddSystem(std::make_unique<LiveInputReplay>(replay_->live), {FramePhase::PollInput});
  }
  InstallEngineSystems(world, EngineSetup{window_});
  PopupBase::InstallScriptedDefaultClick();
  if (replay_ && !replay_->script.empty()) {
    try {
      auto events = ReadOutsideText(options.replay, [&] { return ParseInputScript(replay_->script, options.replay); });
      world.AddSystem(std::make_unique<ScriptedInput>(std::move(events)), {FramePhase::PollInput});
    } catch (const FieldError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
  } else if (!options.input.empty()) {
    auto text = Files::ReadAllText(options.input);
    if (!text) {
      std::fprintf(stderr, "quillbox-trek: cannot read the scripted input %s\n", options.input.c_str());
      return 2;
    }
    try {
      auto events = ReadOutsideText(options.input, [&] { return ParseInputScript(text.value_or(""), options.input); });
      world.AddSystem(std::make_unique<ScriptedInput>(std::move(events)), {FramePhase::PollInput});
      // The script is recorded as its text, not as parsed events; a replay runs it through the
      // same ParseInputScript. This comes after parsing, so a script that fails to parse is not
      // recorded.
      if (recorder_) recorder_->Script(*text);
    } catch (const FieldError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
  }
  if (replay_) {
    // A recorded built-in player's presses are input like any other: the player itself stays out.
    if (!replay_->presses.empty())
      world.AddSystem(std::make_unique<PressReplay>(replay_->presses), {FramePhase::PollInput});
  } else if (options.autoplay) {
    // A human timing draws from numbers of its own, seeded from the run's: the game's stay as they are.
    const HumanProfile* human = HumanProfile::Named(options.autoplayProfile);
    // When no profile is found under the name, human is null and the plain AutoPlayer is used.
    auto player = human ? std::make_unique<AutoPlayer>(HumanTiming(*human, seed)) : std::make_unique<AutoPlayer>();
    if (recorder_)
      world.AddSystem(std::make_unique<RecordedAutoPlayer>(std::move(player), *recorder_), {FramePhase::PollInput});
    else
      world.AddSystem(std::move(player), {FramePhase::PollInput});
  }
  if (!options.saveSoak.empty()) {
    auto soak = SaveSoak::Open(options.saveSoak);
    if (!soak) {
      std::fprintf(stderr, "Couldn't open the save soak journal %s\n", options.saveSoak.c_str());
      return 2;
    }
    world.AddSystem(std::move(soak), {FramePhase::EndOfFrame});
  }
  // Scripted input that sends the game to the background gets the same treatment as the window's:
  // the recording is written out at once.
  ScriptedInput::BackgroundHandler() = [this](World& w, bool background) {
    SetApplicationInBackground(w, background);
    if (background) KeepRecording(true);
  };

  screenshotAsked_ = !options.screenshot.empty();
  atFrame_ = options.atFrame;
  // The hooks run before the first scene is asked for. A FieldError from either is not returned as
  // an exit code: BrokenContent sets it to 1, and the empty result lets the caller go on to
  // Finish.
  try {
    StartupHooks::RunAll(world);
    world.LoadSceneAsync(options.scene.empty() ? "Start" : options.scene);
  } catch (const FieldError& e) {
    BrokenContent(e);
    return std::nullopt;
  }
  fixedStep_ = options.fixedDt.has_value() || options.headless;
  dt_ = options.fixedDt.value_or(kHeadlessDt);
  frameLimit_ = options.frames.value_or(-1);
  // Seconds win over a frame count and are rounded up to whole frames: at 1/60, 2 seconds make 120
  // frames and 1.01 seconds make 61. The small amount taken off keeps a float error such as
  // 120.00001 from adding a frame, and the cap keeps the result within an int.
  if (options.seconds)
    frameLimit_ = static_cast<int>(std::min<double>(std::ceil(*options.seconds / dt_ - 1e-4f), INT_MAX));
  // A replay does not run past its recording: 900 frames asked of a 600-frame recording give 600,
  // and with no limit (-1) the recording's length is used.
  if (replay_) {
    fixedStep_ = true;
    frameLimit_ = frameLimit_ >= 0 ? std::min(frameLimit_, replay_->frames) : replay_->frames;
  }
  // A screenshot alone ends the run once it is saved.
  untilScreenshot_ = window_ && screenshotAsked_ && !options.frames && !options.seconds;
  // Read last, so the time spent starting up is not counted into the first frame's step.
  last_ = std::chrono::steady_clock::now();
  return std::nullopt;
}

bool Application::Step() {
  if (over_) return false;
  // Tested before the frame runs, so a limit of 0 draws nothing; a negative limit means none.
  if (frameLimit_ >= 0 && frame_ >= frameLimit_) return Stop();
  World& world = *world_;
  float step = dt_;
  if (replay_) {
    step = replay_->StepOf(frame_ + 1).value_or(dt_);
  } else if (!fixedStep_) {
    const auto now = std::chrono::steady_clock::now();
    step = std::chrono::duration<float>(now - last_).count();
    last_ = now;
  }
  // The clock moves and the step is noted before the frame, so the game reads the new time while
  // that frame runs.
  clock_->Advance(step);
  if (recorder_) recorder_->Step(frame_ + 1, step);
  try {
    world.Frame(step);
  } catch (const FieldError& e) {
    BrokenContent(e);
    return false;
  }
  ++frame_;
  if (recorder_ && frame_ % keepEvery_ == 0) KeepRecording(false);
  // Looked at between frames, so a signal does not cut one short. The stop is noted before the
  // recording is kept, which puts it into the kept text. The exit code follows the shell's custom:
  // SIGTERM, 15, gives 143.
  if (const int signal = StopSignals::Received()) {
    if (recorder_) recorder_->Stop(frame_, StopSignals::Name(signal));
    KeepRecording(false);
    return StopFromOutside(StopSignals::Name(signal), 128 + signal);
  }
  // The replay saves and stops after the same frame as the recorded run, but leaves with 0, since
  // nobody stopped this process.
  if (replay_ && replay_->stopFrame == frame_) return StopFromOutside(replay_->stopSignal, 0);
  if (world.quitRequested() || (window_ && window_->closeRequested())) return Stop();
  if (untilScreenshot_ && window_->screenshotTaken()) return Stop();
  return true;
}

bool Application::StopFromOutside(const std::string& signal, int exitCode) {
  // Stopped from outside: save as when the phone sends the game away, then end.
  Trace::Emit("stop", {{"signal", signal}});
  SetApplicationInBackground(*world_, true);
  BackgroundWriter::Flush();
  exitCode_ = exitCode;
  return Stop();
}

// Returns an exit code when the recording cannot be read, parsed or applied. On success replay_ is
// set and options hold what the recording asks for.
std::optional<int> Application::ReadReplay(CommandLine& options) {
  const OutsideRead read = Files::ReadOutside(options.replay, Files::kContentLimit);
  if (read.status != OutsideRead::Status::Read) {
    std::fprintf(stderr, "--replay: cannot read %s%s%s\n", options.replay.c_str(), read.message.empty() ? "" : ": ",
                 read.message.c_str());
    return 2;
  }
  try {
    replay_ = std::make_unique<RunRecording>(
        ReadOutsideText(options.replay, [&] { return RunRecording::Parse(read.text, options.replay); }));
  } catch (const FieldError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  return TakeOptionsFromRecording(*replay_, options);
}

// Does not leave by itself: over_ makes the next Step return false, and Finish still saves and
// closes.
void Application::BrokenContent(const FieldError& e) {
  // Broken content: say which file and where, then stop.
  Debug::LogError(e.what());
  std::fprintf(stderr, "quillbox-trek: %s\n", e.what());
  exitCode_ = 1;
  over_ = true;
}

// Returns false so that Step can end with it directly.
bool Application::Stop() {
  over_ = true;
  return false;
}

// For calls between two frames. Before Start has made a world it does nothing. The input is noted
// before the recording is kept, so the kept text includes it.
void Application::SendToBackground(bool background) {
  if (!world_) return;
  const PlatformInput input{background ? PlatformInput::Kind::Background : PlatformInput::Kind::Foreground};
  ApplyPlatformInput(*world_, input);
  // Between two frames: played again at the start of the next one, before anything reads it.
  if (recorder_) recorder_->Live(frame_ + 1, input);
  if (background) KeepRecording(true);
}

// Does nothing in a replay, which has no recorder. An editor session has no archive, so there only
// the --record file is written.
void Application::KeepRecording(bool land) {
  if (!recorder_) return;
  const std::string text = recorder_->Text(frame_);
  if (archive_) archive_->Keep(text);
  if (!recordFile_.empty()) BackgroundWriter::Write(recordFile_, text);
  // Sent away, the process may end without a word: what it keeps lands now.
  if (land) BackgroundWriter::Flush();
}

// A second call just returns the exit code, as started_ is cleared at the end. The flush has to
// come before Failed() is asked, since the recording is written in the background.
int Application::Finish() {
  if (!started_) return exitCode_;
  if (window_ && screenshotAsked_ && !window_->screenshotTaken()) {
    std::fprintf(stderr, "quillbox-trek: no screenshot of frame %d was drawn\n", atFrame_);
    // A failure found here replaces only a 0, so an earlier code, such as 143 after a signal, is
    // kept.
    if (exitCode_ == 0) exitCode_ = 1;
  }
  PlayerPrefs::Save();
  KeepRecording(false);
  BackgroundWriter::Flush();
  if (!recordFile_.empty() && BackgroundWriter::Failed(recordFile_)) {
    std::fprintf(stderr, "quillbox-trek: the recording %s could not be written\n", recordFile_.c_str());
    if (exitCode_ == 0) exitCode_ = 2;
  }
  if (!Trace::Close()) {
    std::fprintf(stderr, "quillbox-trek: the trace could not be written in full\n");
    if (exitCode_ == 0) exitCode_ = 2;
  }
  Debug::SetTap(nullptr);
  started_ = false;
  return exitCode_;
}

int RunApplication(const CommandLine& options) {
  Application app;
  // A start that fails leaves without Finish.
  if (auto failed = app.Start(options)) return *failed;
  while (app.Step()) {
  }
  return app.Finish();
}

}  // namespace quillbox
