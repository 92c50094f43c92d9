#include "app/application.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "audio/audio_registration.h"
#include "bosses/bosses_registration.h"
#include "data/data_manager.h"
#include "data/data_registration.h"
#include "data/level_data.h"
#include "effects/effects_registration.h"
#include "engine/serialization/component_registry.h"
#include "engine/engine_setup.h"
#include "engine/platform/files.h"
#include "engine/platform/input_script.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/render/screen.h"
#include "engine/platform/resources.h"
#include "engine/core/startup.h"
#include "engine/serialization/template_asset.h"
#include "engine/platform/trace.h"
#include "engine/platform/window_system.h"
#include "engine/core/world.h"
#include "gameplay/auto_player.h"
#include "gameplay/gameplay_registration.h"
#include "level_objects/level_objects_registration.h"
#include "player/player_registration.h"
#include "popups/popup_base.h"

namespace quillbox {

using namespace engine;

void RegisterGame() {
  ComponentRegistry& registry = ComponentRegistry::Global();
  RegisterEngineComponents(registry);
  RegisterGameplayComponents(registry);
  RegisterDataComponents(registry);
  RegisterAudioGameComponents(registry);
  RegisterEffectsComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterLevelObjectsComponents(registry);
  RegisterBossesComponents(registry);
  StartupHooks::Register("SceneManagers", &SceneManagers::Initialize);
  StartupHooks::Register("AntiSleepMode", &AntiSleepMode::Initialize);
}

namespace {

constexpr float kHeadlessDt = 1.0f / 60.0f;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

int RunApplication(const CommandLine& options) {
  if (!options.dataDir.empty()) Files::SetPersistentDataPath(options.dataDir);
  LevelDataFile::SetOverrideFile(options.levels);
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

  RegisterGame();
  World world;
  world.sceneSource = [](const std::string& name) { return Resources::Load<TemplateAsset>("scenes/" + name); };
  Subscription sceneTrace =
      world.sceneActivated.Subscribe([](const std::string& name) { Trace::Emit("scene", {{"name", name}}); });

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
      world.AddSystem(std::make_unique<ScriptedInput>(ParseInputScript(text.value_or(""), options.input)),
                      {FramePhase::PollInput});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
  }
  if (options.autoplay) world.AddSystem(std::make_unique<AutoPlayer>(), {FramePhase::PollInput});
  ScriptedInput::BackgroundHandler() = [](World& w, bool background) { SetApplicationInBackground(w, background); };

  int exitCode = 0;
  try {
    StartupHooks::RunAll(world);
    // The start scene holds no menu yet, so a plain start goes straight into a run.
    world.LoadSceneAsync(options.scene.empty() ? "MainGame" : options.scene);

    const bool fixedStep = options.fixedDt.has_value() || options.headless;
    const float dt = options.fixedDt.value_or(kHeadlessDt);
    int frameLimit = options.frames.value_or(-1);
    if (options.seconds) frameLimit = static_cast<int>(std::ceil(*options.seconds / dt - 1e-4f));
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
      float step = dt;
      if (!fixedStep) {
        const auto now = std::chrono::steady_clock::now();
        step = std::chrono::duration<float>(now - last).count();
        last = now;
      }
      world.Frame(step);
      if (world.quitRequested() || (window && window->closeRequested())) break;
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
