/*
 * Fills the end-of-run popup and passes on a single choice. SetUp puts in the result, level and
 * energy; Start logs the run, asks for the ad and connects the buttons. Both buttons meet in
 * Choose, where BeginClose lets only the first press through. EndClose is not called there, so
 * hideOnClose has no effect on a choice.
 */
#include "popups/popup_game_over.h"

#include "audio/event_sounds.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "popups/popup_trace.h"
#include "services/google_ads_manager.h"
#include "services/my_config.h"
#include "services/my_fire_base_core.h"

namespace quillbox {

std::string PopupGameOver::LevelText(std::int32_t currentLevel, std::size_t levelCount) {
  return "Level " + std::to_string(currentLevel + 1) + "/" + std::to_string(levelCount);
}

void PopupGameOver::Awake() {
  Popup<GameOverChoice>::Awake();
  if (textMoney) textMoney->gameObject().SetActive(false);
}

// Measures again after each step down. A font of 26 that stays too wide goes to 25 and then 24,
// where the loop ends even if the line is still too long.
void PopupGameOver::FitFontToWidth(engine::Text& text) {
  const auto* rect = text.GetComponent<engine::RectTransform>();
  if (!rect) return;
  // A long title takes a smaller font rather than running past the ribbon it sits on.
  const float room = rect->size().x;
  while (text.fontSize > MIN_TITLE_FONT && text.preferredWidth() > room) --text.fontSize;
}

void PopupGameOver::SetUp(bool isWinner) {
  isWinner_ = isWinner;
  if (isWinner) {
    if (imageIcon && imageWinner) imageIcon->SetSprite(imageWinner);
    if (textTitle) {
      textTitle->SetText(TITLE_WINNER);
      // Comes after SetText, because the width measured is that of the text now set.
      FitFontToWidth(*textTitle);
    }
    if (effectFirework) effectFirework->SetActive(true);
    if (SoundManager::HasInstance()) SoundManager::Instance()->PlaySoundWithId(SoundEffectId::yeah, 1.0f, false);
  } else {
    EventSounds::PlayGameLost();
  }
  const DataManager* data = DataManager::Instance();
  // Without run data the level text stays as authored and the money label stays hidden, as Awake
  // left it.
  if (!data) return;
  if (textLevel) textLevel->SetText(LevelText(data->CurrentLevel(), data->ListLevels().size()));
  SetTextMoney("  " + std::to_string(data->Energy()));
}

void PopupGameOver::SetTextMoney(std::string text) {
  if (!textMoney) return;
  textMoney->SetText(std::move(text));
  textMoney->gameObject().SetActive(true);
}

void PopupGameOver::Start() {
  PopupBase::Start();
  TracePopupOpen(NAME);
  // A win is logged under the same name, with the level reached.
  const DataManager* data = DataManager::Instance();
  // Logs the 0-based index: index 2 is logged as 2 while the popup reads "Level 3"; missing data
  // logs 0, like the first level.
  MyFireBaseCore::LogEvent(std::string(MyConfig::DEAD_AT_LEVEL) + std::to_string(data ? data->CurrentLevel() : 0));
  if (GoogleAdsManager::HasInstance()) GoogleAdsManager::Instance()->ShowInterstitial();
  if (btnMenu) btnMenu->onClick.AddListener(engine::Bind(this, &PopupGameOver::OnClickMenu));
  if (btnReplay) btnReplay->onClick.AddListener(engine::Bind(this, &PopupGameOver::OnClickReplay));
}

void PopupGameOver::Choose(GameOverChoice choice) {
  // It leaves the open popups (nothing presses it again) but stays drawn until the scene goes.
  if (!BeginClose()) return;
  TracePopupClose(NAME, choice == GameOverChoice::Menu ? "menu" : "replay");
  if (OnClose) OnClose();
  if (OnClosePopup) OnClosePopup(choice);
}

}  // namespace quillbox
