#pragma once
// The pause popup, which also serves as the how-to-play screen. While it is shown game time
// stands still; play (its default button) resumes the run, home leaves it for the start scene.
// It is reused: hidden, never destroyed, and every showing stops time again.
//
// Paused, it shows the player's settings where the how-to-play screen shows its help: music and
// effects volumes, the screen flash, the screen shake, vibration and left-handed buttons. Each
// change is stored at once (GameSettings) and takes effect at once.

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "gameplay/volume_stepper.h"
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
  engine::Ref<engine::GameObject> howToPlay;  // the help rows; how-to-play use only
  engine::Ref<engine::GameObject> settings;   // the settings rows; pause use only
  engine::Ref<VolumeStepper> musicVolume;
  engine::Ref<VolumeStepper> effectsVolume;
  engine::Ref<engine::Toggle> switchFlash;
  engine::Ref<engine::Toggle> switchShake;
  engine::Ref<engine::Toggle> switchVibration;
  engine::Ref<engine::Toggle> switchLeftHanded;

  template <class V>
  void Fields(V& v) {
    PopupBase::Fields(v);
    QB_FIELD(v, textHighScore);
    QB_FIELD(v, btnHome);
    QB_FIELD(v, btnPlay);
    QB_FIELD(v, btnSound);
    QB_FIELD(v, title);
    QB_FIELD(v, howToPlay);
    QB_FIELD(v, settings);
    QB_FIELD(v, musicVolume);
    QB_FIELD(v, effectsVolume);
    QB_FIELD(v, switchFlash);
    QB_FIELD(v, switchShake);
    QB_FIELD(v, switchVibration);
    QB_FIELD(v, switchLeftHanded);
  }

  // Shows home, sound and the settings as they are stored, titled "PAUSE".
  void SetupPause();
  // Hides home, sound and the settings and shows the help, titled "HOW TO PLAY".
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
  void BindSettings();
  void ShowSettings();
  bool isHowToPlay_ = false;
  bool leaving_ = false;
};

}  // namespace quillbox
