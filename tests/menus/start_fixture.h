#pragma once
// The real start scene in a headless world, over a save written beforehand. The run state is
// created first, as when the game comes back from a run, so a test can set what a run left.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "data/save_game_file.h"
#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/input_state.h"
#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/back_key.h"
#include "engine/ui/ui_system.h"
#include "gameplay/scene_managers.h"
#include "support/headless_world.h"

namespace quillbox::menus_test {

struct SaveSetup {
  std::int32_t energy = 0;
  std::vector<TypeSpecialItem> unlocked;
  std::vector<TypeSpecialItem> chosen;
  std::chrono::hours spinAgo{1};  // the last daily spin
};

class StartSceneTest : public testing::Test {
 protected:
  testing_support::HeadlessWorld w{1.0f / 60};
  testing_support::TempDataDir dir;
  DataManager* data = nullptr;
  int screenWidth = 1280, screenHeight = 720;  // the screen the scene opens on

  // Writes the save, opens the start scene and lets its intro end. `fromRun`: the game comes
  // back from a run (the scene switcher's previous scene is the game scene).
  void Open(const SaveSetup& setup = {}, bool fromRun = false, std::vector<TypeSpecialItem> unlockedBeforeRun = {}) {
    engine::Screen::SetSize(screenWidth, screenHeight);
    engine::Files::SetPersistentDataPath(dir.path());
    // A second opening in one test starts over: the run state of the first goes.
    if (data) w->DestroyImmediate(&data->gameObject());
    w.Step();
    SceneManagers::ResetForTests();
    DataManager::SetInstance(nullptr);
    SoundManager::SetInstance(nullptr);
    SaveGameData save{std::string(kGameVersion)};
    save.Energy = setup.energy;
    save.ListSpecialItemDataUnlock = setup.unlocked;
    save.ListSpecialItemPlayerUse = setup.chosen;
    save.timeSpinDailyReward = JsonDateTime::FromUtc(engine::Clock::UtcNow() - setup.spinAgo);
    ASSERT_TRUE(SaveGameFile::Write(dir.path(), save));
    SceneManagers::Initialize(w.world());
    if (fromRun) SceneManagers::oldNameScene = TypeNameScene::MainGame;
    engine::GameObject* kept = w->CreateGameObject("DataManager");
    w->DontDestroyOnLoad(kept);
    data = kept->AddComponent<DataManager>();
    data->dataWapons = engine::Asset<DataWaponsAsset>::Load("tables/DataWaponsAsset");
    data->ListSpecialItemBeforePlayGameSession = std::move(unlockedBeforeRun);
    w.LoadScene("Start");
    w.StepSeconds(1.8f);  // the zoom and the buttons' pop-up
  }
  void TearDown() override {
    SoundManager::SetInstance(nullptr);
    SceneManagers::ResetForTests();
    DataManager::SetInstance(nullptr);
  }

  engine::GameObject* Find(const std::string& path) { return w->Find(path); }
  template <class T>
  T* Get(const std::string& path) {
    engine::GameObject* g = Find(path);
    return g ? g->GetComponent<T>() : nullptr;
  }
  bool Shown(const std::string& path) {
    engine::GameObject* g = Find(path);
    return g && g->activeInHierarchy();
  }
  // A finger's tap on the object's middle; false when something covers it or nothing is there.
  bool Click(const std::string& path) {
    engine::GameObject* g = Find(path);
    bool done = g && w->GetSystem<engine::UiSystem>()->Click(w.world(), *g);
    w.Step();
    return done;
  }
  // One press of the back key (the program's key handling hands it over the same way).
  void Back() {
    engine::BackKey::Press(w.world());
    w.Step();
  }
};

}  // namespace quillbox::menus_test
