#pragma once
// The pause popup, which also serves as the how-to-play screen. While it is shown game time
// stands still; play (its default button) resumes the run, home leaves it for the start scene.
// It is reused: hidden, never destroyed, and every showing stops time again.

#include <cstdint>

#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "popups/popup_base.h"

namespace quillbox {

class PopupPauseGame : public Popup<> {
  QB_COMPONENT(PopupPauseGame, Popup<>)

 public:
  PopupPauseGame() {
    freezeTime = true;
    hideOnClose = true;
  }

  static constexpr const char* TITLE_PAUSE = "PAUSE";
  static constexpr const char* TITLE_HOW_TO_PLAY = "HOW TO PLAY";

  // Authored.
  engine::Ref<engine::Text> textHighScore;
  engine::Ref<engine::Button> btnHome;  // pause use only
  engine::Ref<engine::Button> btnPlay;
  engine::Ref<engine::Button> btnSound;  // pause use only; its own component does the toggling
  engine::Ref<engine::Text> title;

  template <class V>
  void Fields(V& v) {
    PopupBase::Fields(v);
    QB_FIELD(v, textHighScore);
    QB_FIELD(v, btnHome);
    QB_FIELD(v, btnPlay);
    QB_FIELD(v, btnSound);
    QB_FIELD(v, title);
  }

  // Shows home and sound, titled "PAUSE".
  void SetupPause();
  // Hides home and sound, titled "HOW TO PLAY".
  void SetupHowToPlay();
  void SetTextHighScore(std::int32_t score);

  // What the buttons do. Play closes the popup (nothing when it is not open); home lets time run
  // and switches to the start scene, once however often it is tapped.
  void OnClickPlay();
  void OnClickHome();

 protected:
  void Start() override;

 private:
  void EmitClosed(const char* by) const;
  bool isHowToPlay_ = false;
  bool leaving_ = false;
};

}  // namespace quillbox
