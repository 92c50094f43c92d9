#pragma once
// The revive offer, once per run when the last life is gone: a five-second countdown, a
// watch-video button and a close button. A rewarded video watched to its reward gives the lives
// the ad service grants (the run state caps them at 10), flies them to the lives display and
// closes with true; the countdown running out, the close button, no video, or a video closed
// before its reward close with false. It closes once, whatever falls in the same frame.

#include <cstdint>

#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/sdk/ads_sdk.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "popups/popup_base.h"
#include "popups/time_count_down.h"

namespace quillbox {

class PopupRevive : public Popup<bool> {
  QB_COMPONENT(PopupRevive, Popup<bool>)

 public:
  static constexpr const char* NAME = "PopupRevive";

  // Authored.
  engine::Ref<TimeCountDown> timeCountDown;  // shows "+ n" after a reward
  engine::Ref<engine::Button> buttonWatchVideo;
  engine::Ref<engine::Button> buttonClose;
  engine::Ref<engine::GameObject> posLive;  // where the flying lives end: the HUD's lives

  // Run time.
  bool isReward = false;

  template <class V>
  void Fields(V& v) {
    PopupBase::Fields(v);
    QB_FIELD(v, timeCountDown);
    QB_FIELD(v, buttonWatchVideo);
    QB_FIELD(v, buttonClose);
    QB_FIELD(v, posLive);
  }

  void Setup(engine::Callback<bool> onClosePopup) { OnClosePopup = std::move(onClosePopup); }

  // The watch-video button.
  void ShowVideoReward();
  // From the ads manager: the video's reward, and its close (also when there was no video).
  void OnReward(const engine::AdReward& reward);
  void OnErrorCloseAds();
  // Gives `amount` lives with the flying-lives effect, then closes when it is over.
  void ShowEffect(std::int32_t amount);
  // Reports isReward and goes.
  void Close();

  // The lives a reward amount gives: whole, from 0 to the lives cap. An ad service may report any
  // number; a negative, a fraction or a huge one must not take lives or flood the screen.
  static std::int32_t LivesOfReward(double amount);

  // Back declines the offer, as the close button does.
  engine::Button* BackButton() const override { return buttonClose.Get(); }

 protected:
  void Start() override;

 private:
  engine::Routine WaitEffect(float t);
};

}  // namespace quillbox
