#pragma once
// The real HUD template in a game scene, over a run state prepared as the play button would,
// with the preference "IsFirst" chosen per test.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/template_asset.h"
#include "engine/core/time.h"
#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "gameplay/manager_ui.h"
#include "gameplay/popup_pause_game.h"
#include "gameplay/scene_managers.h"
#include "support/headless_world.h"

namespace quillbox::hud_test {

// Every "pause" trace line, as "open how_to_play", "close pause", ...
struct PauseTrace {
  PauseTrace() {
    engine::Trace::SetObserver([this](const engine::Json& line) {
      if (line.value("event", "") == "pause")
        lines.push_back(line["state"].get<std::string>() + " " + line["screen"].get<std::string>());
    });
  }
  ~PauseTrace() { engine::Trace::SetObserver(nullptr); }
  std::vector<std::string> lines;
};

class HudScene {
 public:
  // `isFirst`: the stored "IsFirst" value, none for a first launch ever.
  explicit HudScene(int levels, std::optional<int> isFirst = 1) {
    engine::Screen::SetSize(1280, 720);
    SceneManagers::ResetForTests();
    ManagerUI::SetInstance(nullptr);
    DataManager::SetInstance(nullptr);
    SoundManager::SetInstance(nullptr);
    if (isFirst) engine::PlayerPrefs::SetInt(ManagerUI::FIRST_LAUNCH_KEY, *isFirst);
    game = engine::TemplateAsset::FromText(
        R"({"name": "MainGame", "objects": [{"template": "prefabs/SoundManager"}, {"template": "prefabs/HUD"}]})",
        "MainGame");
    start = engine::TemplateAsset::FromText(R"({"name": "Start", "objects": [{"name": "menu"}]})", "Start");
    w->sceneSource = [this](const std::string& name) { return name == "Start" ? start : game; };
    SceneManagers::Initialize(w.world());
    // The run state outlives scenes, as it does coming from the start scene.
    data = w->CreateGameObject("DataManager")->AddComponent<DataManager>();
    data->Reset();
    data->SetListLevels(std::vector<JsLevelData>(static_cast<size_t>(levels)));
    w.LoadScene("MainGame");
    ui = ManagerUI::Instance();
  }
  ~HudScene() {
    SoundManager::SetInstance(nullptr);
    SceneManagers::ResetForTests();
    ManagerUI::SetInstance(nullptr);
    DataManager::SetInstance(nullptr);
  }

  engine::GameObject* Find(const std::string& path) {
    engine::GameObject* root = w->Find("Canvas");
    if (!root) return nullptr;
    engine::Transform* t = path.empty() ? &root->transform() : root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  // Visible: active in the hierarchy.
  bool Shown(const std::string& path) {
    engine::GameObject* g = Find(path);
    return g && g->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    engine::GameObject* g = Find(path);
    engine::Text* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  float FillOf(const std::string& path) {
    engine::GameObject* g = Find(path);
    engine::Image* i = g ? g->GetComponent<engine::Image>() : nullptr;
    return i ? i->fillAmount : -1.0f;
  }
  // A tap in the middle of the button, as a finger would do it; false when something covers it.
  bool Click(const std::string& path) {
    auto* system = w->GetSystem<engine::UiSystem>();
    return system && system->Click(w.world(), "Canvas/" + path);
  }
  PopupPauseGame* popup() {
    engine::GameObject* g = Find("PopupPauseGame");
    return g ? g->GetComponent<PopupPauseGame>() : nullptr;
  }

  static constexpr const char* kLevelBar = "level_bar";
  static constexpr const char* kLevelFill = "level_bar/level_bar_back/level_bar_fill";
  static constexpr const char* kLevelTitle = "level_bar/text_title";
  static constexpr const char* kMarkers = "level_bar/level_bar_back/boss_markers";
  static constexpr const char* kBossBar = "boss_health";
  static constexpr const char* kBossFill = "boss_health/boss_health_back/boss_health_fill";
  static constexpr const char* kBossTitle = "boss_health/text_title";
  static constexpr const char* kPopup = "PopupPauseGame";
  static constexpr const char* kTitle = "PopupPauseGame/panel/header/title";
  static constexpr const char* kHome = "PopupPauseGame/panel/button_home";
  static constexpr const char* kPlay = "PopupPauseGame/panel/button_play";
  static constexpr const char* kSound = "PopupPauseGame/panel/button_sound";

  testing_support::TempDataDir dir;  // before the world: fresh preferences and save folder
  testing_support::HeadlessWorld w{0.02f};
  std::shared_ptr<engine::TemplateAsset> game, start;
  DataManager* data = nullptr;
  ManagerUI* ui = nullptr;
};

}  // namespace quillbox::hud_test
