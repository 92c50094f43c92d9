/*
 * Switches the pause popup between its two uses and handles its two exits. SetupPause and
 * SetupHowToPlay set the buttons and title, and leave the flag that EmitClosed reads to name the
 * screen in the trace. Play closes the popup, while home restores time and asks for the scene
 * switch without closing it.
 */
#include "gameplay/popup_pause_game.h"

#include "engine/core/callback.h"
#include "engine/core/game_object.h"
#include "engine/platform/trace.h"
#include "gameplay/scene_managers.h"

namespace quillbox {

void PopupPauseGame::Start() {
  PopupBase::Start();
  if (btnPlay) btnPlay->onClick.AddListener(engine::Bind(this, &PopupPauseGame::OnClickPlay));
  if (btnHome) btnHome->onClick.AddListener(engine::Bind(this, &PopupPauseGame::OnClickHome));
}

void PopupPauseGame::SetupPause() {
  isHowToPlay_ = false;
  if (btnHome) btnHome->gameObject().SetActive(true);
  if (btnSound) btnSound->gameObject().SetActive(true);
  if (title) title->SetText(TITLE_PAUSE);
}

void PopupPauseGame::SetupHowToPlay() {
  isHowToPlay_ = true;
  if (btnHome) btnHome->gameObject().SetActive(false);
  if (btnSound) btnSound->gameObject().SetActive(false);
  if (title) title->SetText(TITLE_HOW_TO_PLAY);
}

void PopupPauseGame::SetTextHighScore(std::int32_t score) {
  if (textHighScore) textHighScore->SetText("High Score: " + std::to_string(score));
}

void PopupPauseGame::OnClickPlay() {
  // A tap that comes when the popup is not open must not emit another close event.
  if (!IsOpen()) return;
  EmitClosed("play");
  ClosePopup();
}

void PopupPauseGame::OnClickHome() {
  // The switch takes a moment; a second tap must not queue a second one.
  if (leaving_) return;
  // Nothing in this class clears it again, so the first tap on home is final.
  leaving_ = true;
  RestoreTime();  // before the switch, which runs on game time
  EmitClosed("home");
  SceneManagers::SwitchScene(TypeNameScene::Start);
}

void PopupPauseGame::EmitClosed(const char* by) const {
  engine::Trace::Emit("pause", {{"state", "close"}, {"screen", isHowToPlay_ ? "how_to_play" : "pause"}, {"by", by}});
}

}  // namespace quillbox
