#pragma once
// Switches between the start scene and the game scene by name and remembers the previous and the
// current one. Lives on a hidden object created at start-up and kept across scene loads.

#include <memory>
#include <string>

#include "data/game_types.h"
#include "engine/core/routine.h"
#include "gameplay/single_instance_component.h"

namespace quillbox {

class SceneManagers : public SingleInstanceComponent<SceneManagers> {
  QB_COMPONENT(SceneManagers, SingleInstanceComponent<SceneManagers>)

 public:
  // The scene before the last switch (None until the second switch) and the scene of the last
  // switch (None until the first). The scene the application opens first is not recorded.
  static inline TypeNameScene oldNameScene = TypeNameScene::None;
  static inline TypeNameScene currentNameScene = TypeNameScene::None;

  // The load in progress; empty when none.
  std::shared_ptr<engine::AsyncOperation> async;

  // Start-up hook: creates the hidden, kept "SceneManagers" object.
  static void Initialize(engine::World& world);
  // Records the switch and loads the scene named after `type` once 0.2 s of game time have
  // passed (so not while time stands still). Without an instance only the record changes.
  static void SwitchScene(TypeNameScene type);
  // Loads a scene without touching the two scene fields.
  void StartAsyn(std::string nameScene);
  // The active scene's name; empty without a world.
  static std::string GetNameSceneActive();

  // Test support: back to the state of a fresh start.
  static void ResetForTests();

 protected:
  void Update() override;

 private:
  engine::Routine LoadALevel(std::string levelName);
};

// Keeps the device's screen from going to sleep.
class AntiSleepMode : public engine::Component {
  QB_COMPONENT(AntiSleepMode, engine::Component)

 public:
  // Start-up hook: no sleep from the application's start on.
  static void Initialize(engine::World& world);

 protected:
  void Start() override;
};

}  // namespace quillbox
