#include "app/application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/save_soak.h"
#include "audio/audio_registration.h"
#include "autoplay/auto_player.h"
#include "bosses/bosses_registration.h"
#include "data/data_manager.h"
#include "data/data_registration.h"
#include "data/level_data.h"
#include "editor/editor_registration.h"
#include "editor/level_checks.h"
#include "editor/tool_create_level.h"
#include "effects/effects_registration.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/stop_signals.h"
#include "engine/core/component_registry.h"
#include "engine/core/startup.h"
#include "engine/core/template_asset.h"
#include "engine/core/world.h"
#include "engine/engine_setup.h"
#include "engine/platform/preferences.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/render/screen.h"
#include "engine/render/window_system.h"
#include "engine/sdk/local_ads_sdk.h"
#include "engine/sdk/local_remote_config_sdk.h"
#include "engine/ui/input_script.h"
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

constexpr float kHeadlessDt = 1.0f / 60.0f;

// The outside services' local stand-ins: how ads answer (the settings file "ads.json" in the data
// folder, then --ads) and where remote values come from (--remote-config).
bool ConfigureLocalSdks(const CommandLine& options) {
  LocalAdsSettings ads;
  const std::string settingsFile = Files::Combine(Files::persistentDataPath(), "ads.json");
  if (auto text = Files::ReadAllText(settingsFile)) {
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
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

int RunApplication(const CommandLine& options) {
  StopSignals::Install();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");        // SDL would turn them into a quit without the save
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key closes menus, not the app
  if (!Files::IsDirectory(Resources::root())) {
    std::fprintf(stderr, "quillbox-trek: the game's content folder %s is missing\n", Resources::root().c_str());
    return 1;
  }
  if (!options.checkLevels.empty()) return LevelChecks::RunOnFile(options.checkLevels);
  if (!options.dataDir.empty()) Files::SetPersistentDataPath(options.dataDir);
  LevelDataFile::SetOverrideFile(options.levels);
  ToolCreateLevel::InAuthoring() = options.editor;
  ToolCreateLevel::LevelFileOverride() = options.editor ? options.levels : std::string();
  Random::InitState(options.seed.value_or(static_cast<unsigned long long>(
      options.headless ? 1 : std::chrono::steady_clock::now().time_since_epoch().count())));
  if (!options.trace.empty() && !Trace::Open(options.trace)) {
    std::fprintf(stderr, "Couldn't open the trace file %s\n", options.trace.c_str());
    return 2;
  }
  Debug::SetTap([](LogLevel level, std::string_view text) {
    Trace::Emit("log", {{"level", level == LogLevel::Error ? "error" : "info"}, {"text", std::string(text)}});
  });
  if (options.trace == "-") Debug::SetMuted(true);  // the trace owns standard output
  // The same run in another folder gives the same trace.
  Trace::HidePath(Files::persistentDataPath(), "<data>");
  for (const std::string& name : Files::RemoveStaleTemporaryFiles(Files::persistentDataPath()))
    Debug::Log("Removed " + name + ", left by a save that was cut short");

  if (!ConfigureLocalSdks(options)) return 2;
  RegisterGame();
  World world;
  world.MakeCurrent();
  // A scene that is not there is broken content, like a broken one.
  world.sceneSource = [](const std::string& name) { return Resources::Require<TemplateAsset>("scenes/" + name); };
  Subscription sceneTrace = world.sceneActivated.Subscribe([](const std::string& name) {
    Trace::Emit("scene", {{"name", name}});
  });

  WindowSystem* window = nullptr;
  Screen::SetSize(options.windowWidth, options.windowHeight);
  if (!options.headless) {
    if (!HasDisplay()) {
      std::fprintf(stderr, "No display found: use --headless.\n");
      return 2;
    }
    auto w = WindowSystem::Open({options.windowWidth, options.windowHeight, "Quillbox Trek", true});
    if (!w) return 1;
    window = w.get();
    if (!options.screenshot.empty()) window->RequestScreenshot(options.screenshot, options.atFrame);
    world.AddSystem(std::move(w), {FramePhase::PollInput, FramePhase::Render});
  }
  InstallEngineSystems(world, EngineSetup{window});
  PopupBase::InstallScriptedDefaultClick();
  if (!options.input.empty()) {
    auto text = Files::ReadAllText(options.input);
    try {
      auto events = ReadOutsideText(options.input, [&] { return ParseInputScript(text.value_or(""), options.input); });
      world.AddSystem(std::make_unique<ScriptedInput>(std::move(events)), {FramePhase::PollInput});
    } catch (const FieldError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
  }
  if (options.autoplay) world.AddSystem(std::make_unique<AutoPlayer>(), {FramePhase::PollInput});
  if (!options.saveSoak.empty()) {
    auto soak = SaveSoak::Open(options.saveSoak);
    if (!soak) {
      std::fprintf(stderr, "Couldn't open the save soak journal %s\n", options.saveSoak.c_str());
      return 2;
    }
    world.AddSystem(std::move(soak), {FramePhase::EndOfFrame});
  }
  ScriptedInput::BackgroundHandler() = [](World& w, bool background) { SetApplicationInBackground(w, background); };

  int exitCode = 0;
  try {
    StartupHooks::RunAll(world);
    world.LoadSceneAsync(options.scene.empty() ? "Start" : options.scene);

    const bool fixedStep = options.fixedDt.has_value() || options.headless;
    const float dt = options.fixedDt.value_or(kHeadlessDt);
    int frameLimit = options.frames.value_or(-1);
    if (options.seconds)
      frameLimit = static_cast<int>(std::min<double>(std::ceil(*options.seconds / dt - 1e-4f), INT_MAX));
    // A screenshot alone ends the run once it is saved.
    const bool untilScreenshot = window && !options.screenshot.empty() && !options.frames && !options.seconds;
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
      float step = dt;
      if (!fixedStep) {
        const auto now = std::chrono::steady_clock::now();
        step = std::chrono::duration<float>(now - last).count();
        last = now;
      }
      world.Frame(step);
      if (const int signal = StopSignals::Received()) {
        // Stopped from outside: save as when the phone sends the game away, then end.
        Trace::Emit("stop", {{"signal", StopSignals::Name(signal)}});
        SetApplicationInBackground(world, true);
        exitCode = 128 + signal;
        break;
      }
      if (world.quitRequested() || (window && window->closeRequested())) break;
      if (untilScreenshot && window->screenshotTaken()) break;
    }
  } catch (const FieldError& e) {
    // Broken content: say which file and where, then stop.
    Debug::LogError(e.what());
    std::fprintf(stderr, "quillbox-trek: %s\n", e.what());
    exitCode = 1;
  }
  if (window && !options.screenshot.empty() && !window->screenshotTaken()) {
    std::fprintf(stderr, "quillbox-trek: no screenshot of frame %d was drawn\n", options.atFrame);
    if (exitCode == 0) exitCode = 1;
  }
  PlayerPrefs::Save();
  Trace::Close();
  Debug::SetTap(nullptr);
  return exitCode;
}

}  // namespace quillbox
