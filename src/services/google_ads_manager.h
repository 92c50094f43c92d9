#pragma once
// Keeps a banner, an interstitial and a rewarded video ready through the ads SDK, shows an
// interstitial on every few game-overs (counted across launches in the preferences against a
// threshold from remote configuration) and a rewarded video when the revive offer asks for one.
// A poll re-requests what is not loaded; a request still on its way is left to answer.
//
// Lives on the object "GoogleAdsManager", created by its start-up hook and kept across scene
// loads. Every SDK event is answered on the main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance_component.h"
#include "engine/sdk/ads_sdk.h"
#include "services/google_my_configs.h"

namespace engine {
class World;
}

namespace quillbox {

class GoogleAdsManager : public engine::SingleInstanceComponent<GoogleAdsManager> {
  QB_COMPONENT(GoogleAdsManager, engine::SingleInstanceComponent<GoogleAdsManager>)

 public:
  static constexpr const char* SHOW_BANNER = "Google_Ads_Show_Banner";
  static constexpr const char* SHOW_INTERSTIAL = "Google_Ads_Show_Interstial";
  static constexpr const char* SHOW_VIDEO = "Google_Ads_Show_Video_Reward";
  static constexpr const char* COUNT_TO_SHOW_ADS = "COUNT_TO_SHOW_ADS";
  static constexpr float DEFAULT_POLL_SECONDS = 7;

  std::unique_ptr<engine::BannerView> bannerView;
  bool isLoadedBanner = false;
  std::unique_ptr<engine::InterstitialAd> interstitial;
  std::shared_ptr<const GoogleMyConfigs> myConfigs;

  // The SDK's one rewarded video, asked of the SDK in use each time (a platform build or a test
  // may replace the SDK, and its video with it); null until Start has set the SDK up.
  engine::RewardedVideoAd* RewardBasedVideo() const;

  // Game-overs counted since an interstitial was last due. Reading a missing key stores 0.
  static std::int32_t CountToShowAd();
  static void SetCountToShowAd(std::int32_t value);

  // Start-up hook.
  static void Initialize(engine::World& world);

  // Counts a game-over; on every (threshold + 2)-th one, shows the interstitial if one is loaded
  // (otherwise `callbackClose` runs at once). `callbackClose` runs when a shown one closes.
  void ShowInterstitial(engine::Callback<> callbackClose = {});
  // Shows the rewarded video, or runs `callbackClose` before returning when none is loaded. The
  // callbacks hear the video's rewarded and closed events until RemoveLisenerAdVideos.
  void ShowRewardBasedVideo(engine::Callback<engine::AdReward> callbackReward, engine::Callback<> callbackClose);
  void RemoveLisenerAdVideos();

  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void DestroyInterstial();

  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void CheckRequestVideo();
  void CheckRequestIntertial();
  void CheckBanner();
  static engine::AdRequest CreateAdRequest() { return {}; }

  // The poll's period, in seconds of game time.
  float PollSeconds() const;
  // Stops the running poll and starts a new one, whose first checks come one period later.
  void RestartPoll();

 protected:
  void Start() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine AutoFetchAfterSomeSecond();
  bool sdkStarted_ = false;
  bool bannerLoading_ = false;
  bool interstitialShowing_ = false;
  std::vector<engine::Subscription> videoEvents_;
  std::vector<engine::Subscription> bannerEvents_;
  std::vector<engine::Subscription> interstitialEvents_;
  std::vector<engine::Subscription> videoListeners_;  // the caller of ShowRewardBasedVideo
  engine::Subscription interstitialListener_;         // the caller of ShowInterstitial
};

}  // namespace quillbox
