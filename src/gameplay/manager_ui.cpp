/*
 * Feeds the run's numbers into the on-screen texts and bars and opens the pause popup. Awake hides
 * what must not be seen yet, Start fills the lines from DataManager and wires the pause button,
 * and after that callers push new values through the setters. The level bar and the boss bar take
 * turns: a method that shows one hides the other first. Authored references are checked before
 * use, so a scene without one of them loses only that display.
 */
#include "gameplay/manager_ui.h"

#include <algorithm>

#include "data/data_manager.h"
#include "engine/core/callback.h"
#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"
#include "engine/ui/back_key.h"
#include "engine/ui/ui_system.h"
#include "gameplay/popup_pause_game.h"

namespace quillbox {

using engine::PlayerPrefs;

void ManagerUI::Awake() {
  if (!DestroyUnlessInstance()) return;
  ActiveButtonFreeze(false);
  Show(healthBoss.Get(), false);
  Show(progressLevel.Get(), false);
  // Hidden here and not in Start, since Start may already open it for the first launch.
  Show(PopupPauseGame.Get(), false);
}

void ManagerUI::Start() {
  if (const DataManager* data = DataManager::Instance()) {
    // The bar needs its total before SetTextLevel below sends the level, which is measured against
    // it.
    ShowProgressLevel(static_cast<std::int32_t>(data->ListLevels().size()));
    SetTextScore(data->Score());
    SetTextHighScore(data->HighScore());
    SetTextMap(data->CurrentMap());
    SetTextLevel(data->CurrentLevel());
  }
  if (ButtonPauseGame) ButtonPauseGame->onClick.AddListener(engine::Bind(this, [this] { ShowPause(false); }));
  // Back in a run with nothing open pauses, as the pause button does (a popup opened later is in front).
  engine::BackKey::Open(*this, [this] {
    auto* ui = world().GetSystem<engine::UiSystem>();
    if (ButtonPauseGame && ui) ui->Click(world(), ButtonPauseGame->gameObject());
  });
  ShowFirstLaunchHelp();
}

void ManagerUI::ShowFirstLaunchHelp() {
  if (!PlayerPrefs::HasKey(FIRST_LAUNCH_KEY)) {
    PlayerPrefs::SetInt(FIRST_LAUNCH_KEY, 1);
    // Kept at once: a phone may end the game without a clean exit.
    PlayerPrefs::Save();
    ShowPause(true);
  } else if (PlayerPrefs::GetInt(FIRST_LAUNCH_KEY) != 1) {
    // A stored value other than 1 is not overwritten here, so the help opens again on the next
    // start as long as it stays.
    ShowPause(true);
  }
}

void ManagerUI::ShowPause(bool isHowToPlay) {
  Show(PopupPauseGame.Get(), true);
  // Raised even when no popup is assigned, and before the popup is told which screen to be.
  OnClickPauseGame.Invoke();
  if (!PopupPauseGame) return;
  // The namespace is needed: inside this class the bare name means the field, not the type.
  auto* popup = PopupPauseGame->GetComponent<quillbox::PopupPauseGame>();
  if (!popup) return;
  if (isHowToPlay)
    popup->SetupHowToPlay();
  else
    popup->SetupPause();
  if (const DataManager* data = DataManager::Instance()) popup->SetTextHighScore(data->HighScore());
  engine::Trace::Emit("pause", {{"state", "open"}, {"screen", isHowToPlay ? "how_to_play" : "pause"}});
}

void ManagerUI::SetTextScore(std::int32_t score) {
  if (textScore) textScore->SetText("Score: " + std::to_string(score));
  if (const DataManager* data = DataManager::Instance()) SetTextHighScore(data->HighScore());
}

void ManagerUI::SetTextHighScore(std::int32_t score) {
  if (textHighScore) textHighScore->SetText("High Score: " + std::to_string(score));
}

void ManagerUI::SetTextMap(TypeMap map) {
  if (textMap) textMap->SetText("Map: " + std::to_string(static_cast<std::int32_t>(map)));
}

void ManagerUI::SetTextLevel(std::int32_t level) {
  if (progressLevel) progressLevel->SetProgress(level);
  if (textLevel) textLevel->SetText("Level: " + std::to_string(level));
}

void ManagerUI::ActiveButtonFreeze(bool isActive) { Show(btnFreeze.Get(), isActive); }

void ManagerUI::ShowProgressLevel(std::int32_t totalLevel) {
  Show(healthBoss.Get(), false);
  Show(progressLevel.Get(), true);
  if (progressLevel) progressLevel->SetTotalNumber(totalLevel, false);
}

void ManagerUI::HideProgressLevel() {
  Show(healthBoss.Get(), false);
  Show(progressLevel.Get(), false);
}

void ManagerUI::ContinueShowProgressLevel() {
  Show(healthBoss.Get(), false);
  Show(progressLevel.Get(), true);
  // No new total is set, so the markers left from before the fight stay, less the one passed now.
  if (progressLevel) progressLevel->RemoveBossIcon();
}

void ManagerUI::ShowHealthBoss(const std::string& nameBoss, std::int32_t totalHealth) {
  Show(progressLevel.Get(), false);
  Show(healthBoss.Get(), true);
  if (!healthBoss) return;
  healthBoss->SetTextTitle(nameBoss);
  healthBoss->SetTotalNumber(totalHealth, true);
}

void ManagerUI::SetHealthBoss(std::int32_t health) {
  // With a total of 200, health 50 fills a quarter of the bar; a last blow that leaves -30 is held
  // to 0 instead of giving a negative fill.
  if (healthBoss) healthBoss->SetProgress(std::max(health, 0));
}

// Leaves both bars hidden; the level bar comes back through ContinueShowProgressLevel or
// ShowProgressLevel.
void ManagerUI::HideHealthBoss() {
  Show(progressLevel.Get(), false);
  Show(healthBoss.Get(), false);
}

void ManagerUI::SetProgressLevel(std::int32_t level) {
  if (progressLevel) progressLevel->SetProgress(level);
}

void ManagerUI::Show(engine::GameObject* object, bool visible) {
  if (object) object->SetActive(visible);
}

void ManagerUI::Show(engine::Component* component, bool visible) {
  if (component) component->gameObject().SetActive(visible);
}

}  // namespace quillbox
