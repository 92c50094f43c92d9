#pragma once
// The ads SDK that runs with no network: every request answers after a moment (filled, no fill,
// or too slow to beat the game's poll), and a shown ad is a full-screen panel drawn by the game,
// clearly labelled as a placeholder, with a countdown and a close button. A rewarded video grants
// its reward only when its countdown has run to the end; closing it earlier grants nothing.
//
// The panel is a root object "AdPanel" of the current world, kept across scene loads, drawn over
// everything; its close button is "AdPanel/close" for scripted input.

#include <memory>
#include <string>

#include "engine/sdk/ads_sdk.h"

namespace engine {

class GameObject;
class World;

enum class AdFillMode {
  Fill,    // every request loads after loadSeconds
  NoFill,  // every request fails after loadSeconds with "No fill"
  Slow,    // every request loads after slowLoadSeconds, longer than the game's poll period
};

struct LocalAdsSettings {
  AdFillMode mode = AdFillMode::Fill;
  float loadSeconds = 1.0f;
  float slowLoadSeconds = 12.0f;
  float interstitialSeconds = 3.0f;  // an interstitial closes by itself after this
  float rewardSeconds = 5.0f;        // watched this long, a rewarded video grants its reward
  float closeAfterRewardSeconds = 0.5f;
  std::string rewardType = "life";
  double rewardAmount = 3;

  // "fill", "nofill" or "slow"; false for anything else.
  static bool ParseMode(std::string_view text, AdFillMode& out);
  static const char* ModeName(AdFillMode mode);
  // The settings file: a JSON object with any of "mode", "loadSeconds", "slowLoadSeconds",
  // "interstitialSeconds", "rewardSeconds", "rewardType", "rewardAmount". Keys missing keep
  // their defaults; a file that does not parse, or a value of the wrong kind or out of range,
  // is reported in `error` and leaves those defaults in force.
  static LocalAdsSettings FromJsonText(const std::string& text, const std::string& source, std::string& error);
};

class LocalAdsSdk : public AdsSdk {
 public:
  explicit LocalAdsSdk(LocalAdsSettings settings = {});
  ~LocalAdsSdk() override;

  // Settings the next requests and showings use.
  static LocalAdsSettings& DefaultSettings();
  LocalAdsSettings& settings();

  void SetiOSAppPauseOnBackground(bool pause) override;
  void Initialize(const std::string& appId) override;
  std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  RewardedVideoAd& RewardBasedVideo() override;

  // Requests made so far, of every kind (tests and the trace).
  int requestCount() const;
  const std::string& appId() const;
  // The panel on screen, or null.
  static GameObject* Panel(World& world);

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<RewardedVideoAd> rewarded_;
};

}  // namespace engine
