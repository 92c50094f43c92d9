/*
 * Runs an engine world without a window, one fixed-length frame at a time, and gives tests a
 * temporary data folder. The world is made current before the engine systems are installed, and
 * scenes come from the resources under "scenes/". Time moves only through Step, which StepSeconds
 * and LoadScene both use.
 */
#include "support/headless_world.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/files.h"
#include "engine/core/template_asset.h"
#include "engine/engine_setup.h"
#include "engine/platform/preferences.h"
#include "engine/platform/resources.h"

namespace testing_support {

HeadlessWorld::HeadlessWorld(float dt) : world_(std::make_unique<engine::World>()), dt_(dt) {
  current_.emplace(*world_);
  world_->sceneSource = [](const std::string& name) {
    return engine::Resources::Load<engine::TemplateAsset>("scenes/" + name);
  };
  engine::InstallEngineSystems(*world_, engine::EngineSetup{});
}

// Members are destroyed in reverse order, so without the reset current_ would end before world_.
HeadlessWorld::~HeadlessWorld() {
  // The world goes while it is still current, as the program's does.
  world_.reset();
}

void HeadlessWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_->Frame(dt_);
}

void HeadlessWorld::StepSeconds(float seconds) {
  // The small subtraction keeps float rounding from adding a frame: 0.3 s at 0.02 gives 15 frames,
  // not 16, while 0.05 s still rounds up to 3.
  const int frames = static_cast<int>(std::ceil(seconds / dt_ - 1e-4f));
  Step(frames);
}

void HeadlessWorld::LoadScene(const std::string& name) {
  auto op = world_->LoadSceneAsync(name);
  // Waits ten frames at most and returns the same way whether or not the scene became active.
  for (int i = 0; i < 10 && !op->isDone; ++i) Step();
}

TempDataDir::TempDataDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qb-test-XXXXXX").string();
  // mkdtemp writes the final name into tmpl itself; on failure the path is left empty.
  path_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
  engine::Files::SetPersistentDataPath(path_);
  engine::PlayerPrefs::Reload();
}

TempDataDir::~TempDataDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  engine::PlayerPrefs::Reload();
}

}  // namespace testing_support
