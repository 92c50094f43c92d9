#pragma once
// The end of a run: the level reached, the energy, and two ways on, back to the menu or play
// again. A won run (the last boss beaten) shows the winner's title, icon and fireworks. Its first
// frame logs the analytics event of the level reached and asks the ads manager for an
// interstitial, which shows on every few game-overs.
//
// The popup reports the player's choice to whoever opened it (the run controller leaves the
// scene); it stays on screen until the scene goes, and a choice is taken once.

#include <cstdint>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/platform/resources.h"
#include "engine/render/sprite.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup_base.h"

namespace quillbox {

class RandomEffectStar;

enum class GameOverChoice { Menu, Replay };

class PopupGameOver : public Popup<GameOverChoice> {
  QB_COMPONENT(PopupGameOver, Popup<GameOverChoice>)

 public:
  static constexpr const char* NAME = "PopupGameOver";
  static constexpr const char* TITLE_WINNER = "CONGRATULATIONS";
  static constexpr int MIN_TITLE_FONT = 24;

  // Called by either button before the choice is reported; the run controller sets it for a lost
  // run only.
  engine::Callback<> OnClose;

  // Authored.
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Image> imageIcon;
  engine::Ref<engine::Text> textMoney;  // hidden until set
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Button> btnMenu;
  engine::Ref<engine::Button> btnReplay;
  engine::Asset<engine::Sprite> imageWinner;
  engine::Ref<engine::GameObject> effectFirework;  // inactive; shown for a win

  template <class V>
  void Fields(V& v) {
    PopupBase::Fields(v);
    QB_FIELD(v, textTitle);
    QB_FIELD(v, imageIcon);
    QB_FIELD(v, textMoney);
    QB_FIELD(v, textLevel);
    QB_FIELD(v, btnMenu);
    QB_FIELD(v, btnReplay);
    QB_FIELD(v, imageWinner);
    QB_FIELD(v, effectFirework);
  }

  // Fills the popup; the run controller calls it right after creating it.
  void SetUp(bool isWinner);
  // Lowers the text's font until its line fits the width of its rectangle.
  static void FitFontToWidth(engine::Text& text);
  void SetTextMoney(std::string text);
  bool isWinner() const { return isWinner_; }
  // Back leaves for the menu.
  engine::Button* BackButton() const override { return btnMenu.Get(); }

  // What the buttons do: the choice is taken once, OnClose first.
  void OnClickMenu() { Choose(GameOverChoice::Menu); }
  void OnClickReplay() { Choose(GameOverChoice::Replay); }

  // "Level 3/45": the 0-based level index + 1 over the number of levels.
  static std::string LevelText(std::int32_t currentLevel, std::size_t levelCount);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Choose(GameOverChoice choice);
  bool isWinner_ = false;
};

}  // namespace quillbox
