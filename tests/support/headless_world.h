#pragma once
// A World with every engine facility installed and no window, stepped with a fixed dt: the same
// frame the program runs, for tests. It is the current world while it lives; the one current
// before it is current again afterwards.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/log.h"
#include "engine/core/world.h"

namespace testing_support {

class HeadlessWorld {
 public:
  explicit HeadlessWorld(float dt = 0.02f);
  ~HeadlessWorld();

  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }
  float dt() const { return dt_; }

  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void StepSeconds(float seconds);
  // Loads a scene from assets/scenes and steps until it is active.
  void LoadScene(const std::string& name);

 private:
  std::unique_ptr<engine::World> world_;
  std::optional<engine::CurrentWorldScope> current_;
  float dt_;
};

// A fresh folder for saves and preferences, removed afterwards.
class TempDataDir {
 public:
  TempDataDir();
  ~TempDataDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testing_support
