#pragma once
// What every popup of the game does the same way: it covers its parent, may stop game time while
// it is open, closes once per showing, reporting its result to whoever opened it, and then goes
// (destroyed, or only hidden when it is reused). Each popup also names its default button, the
// one a player presses to get on with the run; the built-in player and scripted input press it
// on the popup in front without knowing the popup's layout.
//
// A concrete popup derives from Popup<Result...>, whose OnClosePopup carries the result
// (Popup<bool> for a yes/no answer, Popup<> when closing is all there is to say).
//
// While it is shown a popup stands on its world's front stack, where the back key finds it.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"

namespace engine {
class World;
}

namespace quillbox {

class PopupBase : public engine::Component {
  QB_COMPONENT(PopupBase, engine::Component)

 public:
  // The target of a scripted "click default": the default button of the popup in front.
  static constexpr const char* DEFAULT_BUTTON_TARGET = "default";

  // Authored.
  engine::Ref<engine::Button> defaultButton;  // may be empty: then nothing presses it for you
  bool freezeTime = false;                    // game time stands still while it is open
  bool hideOnClose = false;                   // reused: hidden when it closes, not destroyed

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, defaultButton);
    QB_FIELD(v, freezeTime);
    QB_FIELD(v, hideOnClose);
  }

  // Shown and not closed in this showing.
  bool IsOpen() const;
  // The popup of `world` opened last and still open, or null: the one in front.
  static PopupBase* Front(const engine::World& world);
  // Presses the default button of the popup in front of `world` as a finger would (a popup
  // covering it takes the press). False when no popup is open, it names no default button, the
  // button is hidden or covered, or the world has no user interface.
  static bool PressFrontDefaultButton(engine::World& world);
  // Lets scripted input say "click default" (see DEFAULT_BUTTON_TARGET); other click targets
  // go on to the click handler installed before. Call once the engine's systems are installed.
  static void InstallScriptedDefaultClick();
  // The button the back key presses while this popup is in front: the default one unless the
  // popup has a way out of its own. Null: the back key does nothing while it is in front.
  virtual engine::Button* BackButton() const { return defaultButton.Get(); }

 protected:
  // Opening: joins its world's front stack and, with freezeTime, stops game time.
  void OnEnable() override;
  // However it goes (closed, hidden by someone else, destroyed with its scene), time runs again.
  void OnDisable() override;
  // Stretches its rectangle over the parent. Derived popups that override it call it first.
  void Start() override;
  // A back press while it is in front and open: presses BackButton as a finger would (a popup
  // covering it takes the press).
  virtual void OnBackKey();

  // The two halves of closing, for Popup<Result...>. BeginClose is false when this showing has
  // already closed; otherwise it stops counting as open and lets time run again. It stays on
  // the front stack until it is hidden or goes, taking back presses and doing nothing.
  bool BeginClose();
  // Hides or destroys the popup's object.
  void EndClose();
  // Time runs again at the scale it had before the popup opened; nothing if this showing did
  // not stop it, or already let it run.
  void RestoreTime();

 private:
  bool open_ = false;
  bool frozeTime_ = false;
  float timeScaleBeforeOpen_ = 1;
};

template <class... Result>
class Popup : public PopupBase {
 public:
  // Set by whoever opens the popup; called once per showing, when it closes.
  engine::Callback<Result...> OnClosePopup;

  // Reports `result` and closes: time runs again first, the object goes last. A second call in
  // the same showing (a time-out and a click in one frame) does nothing.
  void ClosePopup(Result... result) {
    if (!BeginClose()) return;
    if (OnClosePopup) OnClosePopup(result...);
    EndClose();
  }
};

}  // namespace quillbox
