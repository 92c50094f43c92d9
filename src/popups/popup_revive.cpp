/*
 * Runs the revive offer from the countdown to one yes-or-no answer. The countdown, the close
 * button and a failed video lead to Close directly; a reward goes through OnReward, ShowEffect and
 * WaitEffect, which leave the popup open while the lives fly. isReward ties these paths together:
 * once set it bars a second reward, makes the ad's own close do nothing, and is the result Close
 * reports.
 */
#include "popups/popup_revive.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "audio/event_sounds.h"
#include "data/data_manager.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "level_objects/create_star_bonus.h"
#include "popups/popup_trace.h"
#include "services/google_ads_manager.h"
#include "services/my_config.h"
#include "services/my_fire_base_core.h"

namespace quillbox {

namespace {

// A double as it is usually written: 3 → "3", 1.5 → "1.5".
std::string NumberText(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

}  // namespace

std::int32_t PopupRevive::LivesOfReward(double amount) {
  if (!(amount > 0)) return 0;  // negative, zero and not-a-number alike
  // The cap is tested before the cast, as converting a double too large for the integer is
  // undefined; infinity ends here too. An amount of 0.5 passes on to the cast and truncates to 0.
  if (amount >= DataManager::MAX_LIVE) return DataManager::MAX_LIVE;
  return static_cast<std::int32_t>(amount);  // truncates: 1.9 gives 1
}

void PopupRevive::Start() {
  PopupBase::Start();
  TracePopupOpen(NAME);
  if (timeCountDown) {
    // Every second of the offer is heard: the choice runs out whether the player looks or not.
    timeCountDown->OnShowCount = engine::Bind(this, [](std::int32_t) { EventSounds::PlayCountdownSecond(); });
    timeCountDown->StartCountDown(DataManager::TIME_TO_COUNT_DOWN_REVIVE, engine::Bind(this, &PopupRevive::Close));
  }
  if (buttonClose) buttonClose->onClick.AddListener(engine::Bind(this, &PopupRevive::Close));
  if (buttonWatchVideo) buttonWatchVideo->onClick.AddListener(engine::Bind(this, &PopupRevive::ShowVideoReward));
}

void PopupRevive::ShowVideoReward() {
  if (!IsOpen() || isReward) return;
  if (timeCountDown) {
    // Stopped before the video is asked for: a countdown ending meanwhile would close the popup,
    // and OnReward would then give nothing.
    timeCountDown->StopTimeCount();
    timeCountDown->gameObject().SetActive(false);
  }
  if (buttonWatchVideo) buttonWatchVideo->gameObject().SetActive(false);
  // Without the ads manager there is no video to watch: the same as none being loaded.
  if (!GoogleAdsManager::HasInstance()) {
    OnErrorCloseAds();
    return;
  }
  GoogleAdsManager::Instance()->ShowRewardBasedVideo(engine::Bind(this, &PopupRevive::OnReward),
                                                     engine::Bind(this, &PopupRevive::OnErrorCloseAds));
}

void PopupRevive::OnReward(const engine::AdReward& reward) {
  if (!IsOpen() || isReward) return;
  // Set before the effect begins, so that the video's close arriving while the lives fly does not
  // end the popup.
  isReward = true;
  engine::Debug::Log("Choi tiếp ------------- " + reward.type + "   " + NumberText(reward.amount));
  ShowEffect(LivesOfReward(reward.amount));
  if (GoogleAdsManager::HasInstance()) GoogleAdsManager::Instance()->RemoveLisenerAdVideos();
}

void PopupRevive::ShowEffect(std::int32_t amount) {
  if (timeCountDown) {
    engine::GameObject& label = timeCountDown->gameObject();
    label.SetActive(true);
    timeCountDown->ForceSetText("+ " + std::to_string(amount));
    label.transform().SetLocalScale({0, 0, 0});
    engine::Tween::Scale(&label, {1, 1, 1}, 1.0f).SetEase(engine::Ease::OutBounce);
  }
  MyFireBaseCore::LogEvent(MyConfig::SUCESS_WATCH_VIDEO_REWARD);
  if (DataManager* data = DataManager::Instance()) {
    // Added before the effect, so closing the popup during it loses no lives.
    data->SetLivePlayer(data->LivePlayer() + amount);
    data->SetIsRevive(TypeRevive::REWARD_REVIVE);
  }
  // Used when there are no stars or no target, so that the popup still waits; otherwise the
  // effect's own time replaces it.
  float t = CreateStarBonus::EffectDuration(amount);
  CreateStarBonus* stars = GetComponentInChildren<CreateStarBonus>(true);
  if (stars && posLive)
    t = stars->ShowEffect(amount, transform(), posLive->transform(), engine::Bind(this, [](engine::GameObject* star) {
                            if (star) star->world().Destroy(star);
                          }));
  StartCoroutine(WaitEffect(t), "WaitEffect");
}

engine::Routine PopupRevive::WaitEffect(float t) {
  // Waits a tenth of a second past the effect: 2 becomes 2.1.
  co_await engine::WaitForSeconds{t + 0.1f};
  Close();
}

void PopupRevive::OnErrorCloseAds() {
  if (isReward) return;  // the reward closes the popup itself
  Close();
  if (GoogleAdsManager::HasInstance()) GoogleAdsManager::Instance()->RemoveLisenerAdVideos();
}

void PopupRevive::Close() {
  // Tested here as well as in BeginClose, so a late call leaves no second close trace.
  if (!IsOpen()) return;
  TracePopupClose(NAME, isReward);
  ClosePopup(isReward);
}

}  // namespace quillbox
