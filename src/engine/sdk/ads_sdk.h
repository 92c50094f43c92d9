#pragma once
// The mobile ads SDK as the game sees it: initialise with an application id, then banner views,
// interstitials and the one rewarded-video object, each loaded with a request and reporting
// through events. Every event is raised on the main thread (an implementation whose SDK answers
// on a thread of its own hands the answer over through MainThreadQueue), because the game's
// handlers touch scene objects.
//
// Ads() is the SDK in use: the local one (local_ads_sdk.h) unless a platform build or a test
// sets another.

#include <memory>
#include <string>

#include "engine/core/event.h"

namespace engine {

// Positions in the order the SDKs number them from 0.
enum class AdPosition { Top = 0, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AdSize { SmartBanner };

struct AdRequest {};  // a fresh request with no options

struct AdReward {
  std::string type;
  double amount = 0;
};

// The events every kind of ad raises.
struct AdEvents {
  Event<> loaded;
  Event<std::string> failedToLoad;  // the SDK's message
  Event<> opening;
  Event<> closed;
  Event<> leftApplication;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // The view is gone from the screen; it raises nothing more.
  virtual void Destroy() = 0;
  AdEvents events;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // A request was made and has not answered yet.
  virtual bool IsLoading() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  AdEvents events;
};

class RewardedVideoAd {
 public:
  virtual ~RewardedVideoAd() = default;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual bool IsLoading() const = 0;
  virtual void Show() = 0;
  AdEvents events;
  Event<> started;
  // Watched to the end: raised before `closed`.
  Event<AdReward> rewarded;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  // The SDK's single rewarded-video object.
  virtual RewardedVideoAd& RewardBasedVideo() = 0;
};

// The ads SDK in use (created on first use: the local one).
AdsSdk& Ads();
// Replaces it (null: the local one again, created afresh on next use).
void SetAds(std::unique_ptr<AdsSdk> sdk);

}  // namespace engine
