/*
 * Runs the popup's two faces and ties its controls to the stored settings. Start connects the
 * buttons and settings once; each opening then calls SetupPause or SetupHowToPlay, which swaps the
 * visible parts and records the face in isHowToPlay_ for the closing trace. Settings travel both
 * ways: a player's change goes through the callbacks into GameSettings, and ShowSettings copies
 * the stored values back onto the controls.
 */
#include "gameplay/popup_pause_game.h"

#include <array>
#include <utility>

#include "audio/sound_manager.h"
#include "data/game_settings.h"
#include "engine/audio/haptics.h"
#include "engine/core/callback.h"
#include "engine/core/game_object.h"
#include "engine/platform/trace.h"
#include "gameplay/scene_managers.h"

namespace quillbox {

void PopupPauseGame::Start() {
  PopupBase::Start();
  if (btnPlay) btnPlay->onClick.AddListener(engine::Bind(this, &PopupPauseGame::OnClickPlay));
  if (btnHome) btnHome->onClick.AddListener(engine::Bind(this, &PopupPauseGame::OnClickHome));
  BindSettings();
}

namespace {

// Each switch of the popup and the setting it stands for.
std::array<std::pair<engine::Ref<engine::Toggle>*, GameSettings::Switch>, 4> Switches(PopupPauseGame& popup) {
  // BindSettings and ShowSettings both walk this table, so a switch always shows the setting it
  // writes. The entries point at the popup's own fields, so they hold only while the popup exists.
  return {{{&popup.switchFlash, GameSettings::kFlash},
           {&popup.switchShake, GameSettings::kShake},
           {&popup.switchVibration, GameSettings::kVibration},
           {&popup.switchLeftHanded, GameSettings::kLeftHanded}}};
}

}  // namespace

void PopupPauseGame::BindSettings() {
  for (auto& [toggle, setting] : Switches(*this)) {
    if (!*toggle) continue;
    // The callback outlives this loop, while `setting` refers into the temporary table that ends
    // with it, so the callback keeps its own copy.
    const GameSettings::Switch stored = setting;
    (*toggle)->onValueChanged.AddListener(engine::Bind(this, [stored](bool on) {
      SoundManager::PlayButtonGenaralOk();
      GameSettings::SetOn(stored, on);
    }));
  }
  if (VolumeStepper* music = musicVolume.Get())
    music->onChanged = engine::Bind(this, [](std::int32_t percent) {
      GameSettings::SetPercent(GameSettings::kMusicVolume, percent);
      // Music may already be playing, so the new volume is applied as well as stored; it is stored
      // first, before the sound manager is asked to apply it.
      if (SoundManager* sound = SoundManager::Instance()) sound->ApplyMusicVolume();
    });
  if (VolumeStepper* effects = effectsVolume.Get())
    effects->onChanged = engine::Bind(
        this, [](std::int32_t percent) { GameSettings::SetPercent(GameSettings::kEffectsVolume, percent); });
  ShowSettings();
}

void PopupPauseGame::ShowSettings() {
  // Set without notifying: otherwise each refresh would run the listeners from BindSettings,
  // playing the button sound and storing the value again.
  for (auto& [toggle, setting] : Switches(*this))
    if (*toggle) (*toggle)->SetIsOnWithoutNotify(GameSettings::IsOn(setting));
  if (musicVolume) musicVolume->SetPercent(GameSettings::Percent(GameSettings::kMusicVolume));
  if (effectsVolume) effectsVolume->SetPercent(GameSettings::Percent(GameSettings::kEffectsVolume));
}

void PopupPauseGame::SetupPause() {
  isHowToPlay_ = false;
  if (btnHome) btnHome->gameObject().SetActive(true);
  if (btnSound) btnSound->gameObject().SetActive(true);
  if (howToPlay) howToPlay->SetActive(false);
  if (settings) settings->SetActive(true);
  // The popup is reused, so the controls are read afresh at each pause.
  ShowSettings();
  if (title) title->SetText(TITLE_PAUSE);
}

void PopupPauseGame::SetupHowToPlay() {
  isHowToPlay_ = true;
  if (btnHome) btnHome->gameObject().SetActive(false);
  if (btnSound) btnSound->gameObject().SetActive(false);
  if (settings) settings->SetActive(false);
  if (howToPlay) howToPlay->SetActive(true);
  if (title) title->SetText(TITLE_HOW_TO_PLAY);
}

void PopupPauseGame::SetTextHighScore(std::int32_t score) {
  if (textHighScore) textHighScore->SetText("High Score: " + std::to_string(score));
}

void PopupPauseGame::OnClickPlay() {
  // A tap on a popup that is no longer open must not write a second closing trace.
  if (!IsOpen()) return;
  // Vibration just switched on: the vibrator is found while time still stands.
  if (GameSettings::IsOn(GameSettings::kVibration)) engine::Haptics::Prepare();
  EmitClosed("play");
  ClosePopup();
}

void PopupPauseGame::OnClickHome() {
  // The switch takes a moment; a second tap must not queue a second one.
  if (leaving_) return;
  leaving_ = true;
  RestoreTime();  // before the switch, which runs on game time
  EmitClosed("home");
  SceneManagers::SwitchScene(TypeNameScene::Start);
}

void PopupPauseGame::EmitClosed(const char* by) const {
  // Uses the same screen words as the "open" trace in ManagerUI::ShowPause, so an opening and its
  // closing can be matched; `by` names the button that ended it.
  engine::Trace::Emit("pause", {{"state", "close"}, {"screen", isHowToPlay_ ? "how_to_play" : "pause"}, {"by", by}});
}

}  // namespace quillbox
