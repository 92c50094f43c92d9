/*
 * Runs the life cycle of the three ad kinds. Start loads the settings, sets up the SDK, subscribes
 * to the video's events and sends the first requests; from then on a named coroutine polls and
 * asks again for what is neither loaded nor loading. The loading and showing flags, set by the
 * requests and showings and cleared by SDK events, keep the poll from replacing an ad in use.
 * Subscriptions are held in members, apart for the manager's own logging and for the callers of
 * the Show methods, so that a caller's listeners can be dropped alone.
 */
#include "services/google_ads_manager.h"

#include <cstdio>
#include <limits>
#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"
#include "engine/sdk/main_thread_queue.h"
#include "services/my_fire_base_core.h"
#include "services/my_remote_config_manager.h"

namespace quillbox {

using engine::Debug;

namespace {

void Log(const char* text) { Debug::Log(text); }

}  // namespace

std::int32_t GoogleAdsManager::CountToShowAd() {
  if (!engine::PlayerPrefs::HasKey(COUNT_TO_SHOW_ADS)) SetCountToShowAd(0);
  return engine::PlayerPrefs::GetInt(COUNT_TO_SHOW_ADS);
}

void GoogleAdsManager::SetCountToShowAd(std::int32_t value) {
  engine::PlayerPrefs::SetInt(COUNT_TO_SHOW_ADS, value);
  // Saved on each change, since the count has to carry over to the next launch.
  engine::PlayerPrefs::Save();
}

void GoogleAdsManager::Initialize(engine::World& world) {
  engine::GameObject* g = world.CreateGameObject("GoogleAdsManager");
  SetInstance(g->AddComponent<GoogleAdsManager>());
  g->SetHidden(true);
  world.DontDestroyOnLoad(g);
}

void GoogleAdsManager::Start() {
  Log("START GOOGLE ADS --------");
  myConfigs = GoogleMyConfigs::Load();
  engine::AdsSdk& sdk = engine::Ads();
  sdk.SetiOSAppPauseOnBackground(true);
  // Without a settings asset the SDK is still started, but each of the three request methods
  // returns early, so no ad is ever asked for.
  sdk.Initialize(myConfigs ? myConfigs->AppIdApp() : std::string());
  // From here RewardBasedVideo returns the SDK's video instead of null; the video request below
  // depends on it.
  sdkStarted_ = true;
  engine::RewardedVideoAd& video = sdk.RewardBasedVideo();
  engine::AdEvents& e = video.events;
  // The video belongs to the SDK and is used again for every load, so these log handlers are
  // subscribed once, unlike those of the banner and interstitial, which are renewed with each new
  // ad object. They come before the first request so that its outcome is logged too.
  videoEvents_.push_back(
      e.loaded.Subscribe(engine::Bind(this, [] { Log("HandleRewardBasedVideoLoaded event received"); })));
  videoEvents_.push_back(e.failedToLoad.Subscribe(engine::Bind(this, [](const std::string& message) {
    Debug::Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
  })));
  videoEvents_.push_back(
      e.opening.Subscribe(engine::Bind(this, [] { Log("HandleRewardBasedVideoOpened event received"); })));
  videoEvents_.push_back(
      video.started.Subscribe(engine::Bind(this, [] { Log("HandleRewardBasedVideoStarted event received"); })));
  videoEvents_.push_back(video.rewarded.Subscribe(engine::Bind(this, [](const engine::AdReward& reward) {
    char amount[64];
    // %.15g drops trailing zeros: an amount of 10.0 is logged as "10", and 0.5 as "0.5".
    std::snprintf(amount, sizeof amount, "%.15g", reward.amount);
    Debug::Log("HandleRewardBasedVideoRewarded event received for " + std::string(amount) + " " + reward.type);
  })));
  videoEvents_.push_back(
      e.closed.Subscribe(engine::Bind(this, [] { Log("HandleRewardBasedVideoClosed event received"); })));
  videoEvents_.push_back(e.leftApplication.Subscribe(
      engine::Bind(this, [] { Log("HandleRewardBasedVideoLeftApplication event received"); })));
  RequestBanner();
  RequestInterstitial();
  RequestRewardBasedVideo();
  RestartPoll();
}

engine::RewardedVideoAd* GoogleAdsManager::RewardBasedVideo() const {
  return sdkStarted_ ? &engine::Ads().RewardBasedVideo() : nullptr;
}

float GoogleAdsManager::PollSeconds() const {
  return myConfigs ? myConfigs->autoFeatchAfterTime : DEFAULT_POLL_SECONDS;
}

void GoogleAdsManager::RestartPoll() {
  // Stopping by name first keeps a single poll running, even when a return to the game reports
  // both focus and the end of a pause.
  StopCoroutine("AutoFetchAfterSomeSecond");
  StartCoroutine(AutoFetchAfterSomeSecond(), "AutoFetchAfterSomeSecond");
}

engine::Routine GoogleAdsManager::AutoFetchAfterSomeSecond() {
  for (;;) {
    // The period is asked for again on each round, and the wait starts over whenever RestartPoll
    // replaces the routine.
    co_await engine::WaitForSeconds{PollSeconds()};
    CheckRequestVideo();
    CheckRequestIntertial();
    CheckBanner();
  }
}

void GoogleAdsManager::OnApplicationFocus(bool focus) {
  if (!focus) return;
  Log("On Focus ========================================");
  RestartPoll();
}

void GoogleAdsManager::OnApplicationPause(bool paused) {
  // Only the return from a pause restarts the poll, although the log line below says "On Pause".
  if (paused) return;
  Log("On Pause ========================================");
  RestartPoll();
}

void GoogleAdsManager::RequestBanner() {
  if (!myConfigs || !myConfigs->isShowBanner) return;
  DestroyBanner();
  // The old view's subscriptions go before the assignment below destroys the view and its events.
  bannerEvents_.clear();
  bannerView =
      engine::Ads().CreateBannerView(myConfigs->AppIdBanner(), engine::AdSize::SmartBanner, myConfigs->positionBanner);
  engine::AdEvents& e = bannerView->events;
  bannerEvents_.push_back(e.loaded.Subscribe(engine::Bind(this, [this] {
    Log("HandleAdLoaded event received");
    // Both outcomes clear bannerLoading_, but only a load sets isLoadedBanner. After a failure
    // CheckBanner therefore finds neither flag set and asks again on the next poll.
    bannerLoading_ = false;
    isLoadedBanner = true;
  })));
  bannerEvents_.push_back(e.failedToLoad.Subscribe(engine::Bind(this, [this](const std::string& message) {
    Debug::Log("HandleFailedToReceiveAd event received with message: " + message);
    bannerLoading_ = false;
  })));
  bannerEvents_.push_back(e.opening.Subscribe(engine::Bind(this, [] { Log("HandleAdOpened event received"); })));
  bannerEvents_.push_back(e.closed.Subscribe(engine::Bind(this, [] { Log("HandleAdClosed event received"); })));
  bannerEvents_.push_back(
      e.leftApplication.Subscribe(engine::Bind(this, [] { Log("HandleAdLeftApplication event received"); })));
  // Set before LoadAd, so that an answer arriving during the call is not overwritten by a late
  // "loading".
  bannerLoading_ = true;
  bannerView->LoadAd(CreateAdRequest());
}

void GoogleAdsManager::RequestInterstitial() {
  if (!myConfigs || myConfigs->AppIdInterstial().empty()) return;
  DestroyInterstial();
  interstitialEvents_.clear();
  // The last caller's close listener is tied to the interstitial about to be replaced, so it is
  // dropped along with the manager's own.
  interstitialListener_.Reset();
  interstitialShowing_ = false;
  interstitial = engine::Ads().CreateInterstitial(myConfigs->AppIdInterstial());
  engine::AdEvents& e = interstitial->events;
  interstitialEvents_.push_back(
      e.loaded.Subscribe(engine::Bind(this, [] { Log("HandleInterstitialLoaded event received"); })));
  // A failure is only logged: the ad is then neither loaded nor loading, and the next poll
  // requests a new one.
  interstitialEvents_.push_back(e.failedToLoad.Subscribe(engine::Bind(this, [](const std::string& message) {
    Debug::Log("HandleInterstitialFailedToLoad event received with message: " + message);
  })));
  interstitialEvents_.push_back(
      e.opening.Subscribe(engine::Bind(this, [] { Log("HandleInterstitialOpened event received"); })));
  interstitialEvents_.push_back(e.closed.Subscribe(engine::Bind(this, [this] {
    Log("HandleInterstitialClosed event received");
    // Cleared before the posted check runs, because CheckRequestIntertial returns at once while
    // the flag is set.
    interstitialShowing_ = false;
    // Asked for once this event is over: the request replaces the interstitial that raises it.
    engine::MainThreadQueue::Post(engine::Bind(this, [this] { CheckRequestIntertial(); }));
  })));
  interstitialEvents_.push_back(
      e.leftApplication.Subscribe(engine::Bind(this, [] { Log("HandleInterstitialLeftApplication event received"); })));
  interstitial->LoadAd(CreateAdRequest());
}

void GoogleAdsManager::RequestRewardBasedVideo() {
  engine::RewardedVideoAd* video = RewardBasedVideo();
  // The video is null until Start has initialized the SDK, and an empty unit id turns rewarded
  // videos off.
  if (!myConfigs || myConfigs->AppIdVideoReward().empty() || !video) return;
  video->LoadAd(CreateAdRequest(), myConfigs->AppIdVideoReward());
}

void GoogleAdsManager::CheckRequestVideo() {
  // A request still on its way is left alone: asking again would drop it, and an ad slower than
  // one period would never arrive.
  const engine::RewardedVideoAd* video = RewardBasedVideo();
  if (video && !video->IsLoaded() && !video->IsLoading()) RequestRewardBasedVideo();
}

void GoogleAdsManager::CheckRequestIntertial() {
  // Nor is one on screen replaced: its close is what asks for the next.
  if (interstitialShowing_) return;
  // The null case covers a first request that never created an ad; with an empty unit id
  // RequestInterstitial returns again without creating one.
  if (!interstitial || (!interstitial->IsLoaded() && !interstitial->IsLoading())) RequestInterstitial();
}

void GoogleAdsManager::CheckBanner() {
  // A null bannerView means RequestBanner never got past its settings check, so there is nothing
  // to retry. Once a banner has loaded, isLoadedBanner stays true and the poll leaves it alone.
  if (bannerView && !isLoadedBanner && !bannerLoading_) RequestBanner();
}

void GoogleAdsManager::ShowInterstitial(engine::Callback<> callbackClose) {
  const std::int32_t threshold =
      MyRemoteConfigManager::GetIntValue(ToName(KeyRemoteConfig::quillboxTrek_maxTimeToShowAds));
  const std::int32_t count = CountToShowAd();
  engine::Trace::Emit("ad",
                      {{"kind", "interstitial"}, {"step", "game_over"}, {"count", count}, {"threshold", threshold}});
  // With a threshold of 2 the stored counts 0, 1 and 2 return here as 1, 2 and 3; the fourth call
  // finds 3 and goes on. On this path callbackClose is not run, so a caller must not wait for it.
  if (count <= threshold) {
    // Held at the top: a threshold at the top of the range must not make it overflow.
    SetCountToShowAd(count < std::numeric_limits<std::int32_t>::max() ? count + 1 : count);
    return;
  }
  // Reset before the ad is known to be loaded: a due turn with no ad ready is used up, and the
  // full count starts again.
  SetCountToShowAd(0);
  if (!interstitial || !interstitial->IsLoaded()) {
    if (callbackClose) callbackClose();
    Log("Interstitial is not ready yet");
    return;
  }
  MyFireBaseCore::LogEvent(SHOW_INTERSTIAL);
  // Holds off the poll until the closed event. Otherwise a check could replace the interstitial on
  // screen and reset the caller's listener with it.
  interstitialShowing_ = true;
  interstitial->Show();
  if (callbackClose) interstitialListener_ = interstitial->events.closed.Subscribe(std::move(callbackClose));
}

void GoogleAdsManager::ShowRewardBasedVideo(engine::Callback<engine::AdReward> callbackReward,
                                            engine::Callback<> callbackClose) {
  engine::RewardedVideoAd* video = RewardBasedVideo();
  if (!video || !video->IsLoaded()) {
    // Only the close callback runs here, never the reward one, so a caller can carry on without
    // granting anything.
    if (callbackClose) callbackClose();
    Log("Reward based video ad is not ready yet");
    return;
  }
  MyFireBaseCore::LogEvent(SHOW_VIDEO);
  video->Show();
  // One caller at a time: a new showing's listeners replace the last one's.
  videoListeners_.clear();
  if (callbackClose) videoListeners_.push_back(video->events.closed.Subscribe(std::move(callbackClose)));
  if (callbackReward) videoListeners_.push_back(video->rewarded.Subscribe(std::move(callbackReward)));
}

// Drops only the caller's callbacks; the manager's own log handlers in videoEvents_ stay
// subscribed.
void GoogleAdsManager::RemoveLisenerAdVideos() { videoListeners_.clear(); }

void GoogleAdsManager::ShowBanner() {
  if (!bannerView) return;
  MyFireBaseCore::LogEvent(SHOW_BANNER);
  bannerView->Show();
}

void GoogleAdsManager::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void GoogleAdsManager::DestroyBanner() {
  // Destroys the SDK's ad but keeps the object, so bannerView stays non-null until the next
  // RequestBanner replaces it.
  if (bannerView) bannerView->Destroy();
}

void GoogleAdsManager::DestroyInterstial() {
  if (interstitial) interstitial->Destroy();
}

}  // namespace quillbox
