// The ads manager over the local ads SDK: the interstitial on the right game-overs with the
// counter in the preferences, what happens when nothing is loaded, the rewarded video, the poll
// leaving a request on its way alone, and focus restarting the one poll.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/preferences.h"
#include "engine/ui/ui_system.h"
#include "services/google_ads_manager.h"
#include "support/local_services.h"

namespace quillbox {
namespace {

using engine::Debug;
using services_test::LocalServices;

// Quick ads: a request answers in 0.1 s and an interstitial closes by itself after 0.1 s.
engine::LocalAdsSettings Quick(engine::AdFillMode mode = engine::AdFillMode::Fill) {
  engine::LocalAdsSettings s;
  s.mode = mode;
  s.loadSeconds = 0.1f;
  s.interstitialSeconds = 0.1f;
  s.rewardSeconds = 0.5f;
  s.closeAfterRewardSeconds = 0.1f;
  return s;
}

struct Ads {
  explicit Ads(engine::LocalAdsSettings settings, std::int32_t threshold = 2) : services(settings) {
    MyRemoteConfigManager::InitializeRemoteConfig({{"quillboxTrek_maxTimeToShowAds", std::int64_t{threshold}}});
    GoogleAdsManager::Initialize(w.world());
    manager = GoogleAdsManager::Instance();
    w.StepSeconds(0.3f);  // started, and its first requests answered
  }
  ~Ads() { GoogleAdsManager::SetInstance(nullptr); }

  LocalServices services;
  testing_support::HeadlessWorld w{0.02f};
  GoogleAdsManager* manager = nullptr;
};

TEST(Interstitial, ShowsOnEvery_ThresholdPlusTwo_thGameOver) {
  struct Case {
    std::int32_t threshold;
    std::vector<int> shown;  // game-overs (from 1) with an interstitial, out of ten
  };
  const Case cases[] = {{0, {2, 4, 6, 8, 10}}, {2, {4, 8}}, {3, {5, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    Ads ads(Quick(), c.threshold);
    std::vector<int> shown;
    for (int gameOver = 1; gameOver <= 10; ++gameOver) {
      Debug::Capture log;
      ads.manager->ShowInterstitial();
      if (log.Contains("Analytics event: Google_Ads_Show_Interstial")) shown.push_back(gameOver);
      ads.w.StepSeconds(0.5f);  // closes by itself; the next one loads
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(Interstitial, TheCountLivesInThePreferencesAndStartsAtZero) {
  Ads ads(Quick(), 2);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(GoogleAdsManager::COUNT_TO_SHOW_ADS));
  EXPECT_EQ(GoogleAdsManager::CountToShowAd(), 0);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(GoogleAdsManager::COUNT_TO_SHOW_ADS)) << "the first read stores 0";
  ads.manager->ShowInterstitial();
  ads.manager->ShowInterstitial();
  engine::PlayerPrefs::Reload();  // as the next launch reads it
  EXPECT_EQ(GoogleAdsManager::CountToShowAd(), 2);
}

TEST(Interstitial, ADueOneWithNothingLoadedIsSpentAndTheCallerHearsAtOnce) {
  Ads ads(Quick(engine::AdFillMode::NoFill), 0);
  ads.manager->ShowInterstitial();  // count 0 -> 1
  int closes = 0;
  Debug::Capture log;
  ads.manager->ShowInterstitial(engine::Callback<>::Unguarded([&] { ++closes; }));
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(log.Contains("Interstitial is not ready yet"));
  EXPECT_FALSE(log.Contains("Google_Ads_Show_Interstial"));
  EXPECT_EQ(GoogleAdsManager::CountToShowAd(), 0) << "the turn is spent";
  EXPECT_EQ(engine::LocalAdsSdk::Panel(ads.w.world()), nullptr);
}

TEST(RewardedVideo, NoneLoadedTellsTheCallerBeforeReturning) {
  for (engine::AdFillMode mode : {engine::AdFillMode::NoFill, engine::AdFillMode::Slow}) {
    SCOPED_TRACE(engine::LocalAdsSettings::ModeName(mode));
    Ads ads(Quick(mode));
    int closes = 0, rewards = 0;
    Debug::Capture log;
    ads.manager->ShowRewardBasedVideo(
        engine::Callback<engine::AdReward>::Unguarded([&](engine::AdReward) { ++rewards; }),
        engine::Callback<>::Unguarded([&] { ++closes; }));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(log.Contains("Reward based video ad is not ready yet"));
    ads.w.StepSeconds(2.0f);
    EXPECT_EQ(rewards, 0);
  }
}

TEST(RewardedVideo, TheRewardComesBeforeTheCloseAndOnlyWhenWatchedToTheEnd) {
  struct Case {
    bool closedEarly;
    std::vector<std::string> heard;
  };
  const Case cases[] = {{false, {"reward 3", "closed"}}, {true, {"closed"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closedEarly ? "closed early" : "watched");
    Ads ads(Quick());
    std::vector<std::string> heard;
    ads.manager->ShowRewardBasedVideo(engine::Callback<engine::AdReward>::Unguarded([&](engine::AdReward r) {
                                        heard.push_back("reward " + std::to_string(static_cast<int>(r.amount)));
                                      }),
                                      engine::Callback<>::Unguarded([&] { heard.push_back("closed"); }));
    ASSERT_NE(engine::LocalAdsSdk::Panel(ads.w.world()), nullptr) << "the placeholder is on screen";
    ads.w.StepSeconds(0.2f);
    if (c.closedEarly) ASSERT_TRUE(ads.w->GetSystem<engine::UiSystem>()->Click(ads.w.world(), "AdPanel/close"));
    ads.w.StepSeconds(1.0f);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(engine::LocalAdsSdk::Panel(ads.w.world()), nullptr);
  }
}

TEST(RewardedVideo, IsAskedOfTheSdkInUseAfterAnotherReplacesIt) {
  Ads ads(Quick());
  auto sdk = std::make_unique<engine::LocalAdsSdk>(Quick());
  engine::LocalAdsSdk* replacement = sdk.get();
  engine::SetAds(std::move(sdk));  // the first SDK, and the video it held, are gone
  ads.services.localAds = replacement;
  EXPECT_EQ(ads.manager->RewardBasedVideo(), &replacement->RewardBasedVideo());
  ads.w.StepSeconds(7.5f);  // one poll: the new SDK's video is asked for and arrives
  EXPECT_EQ(replacement->requestCount(), 1);
  std::vector<std::string> heard;
  ads.manager->ShowRewardBasedVideo(
      engine::Callback<engine::AdReward>::Unguarded([&](engine::AdReward) { heard.push_back("reward"); }),
      engine::Callback<>::Unguarded([&] { heard.push_back("closed"); }));
  ads.w.StepSeconds(1.0f);
  EXPECT_EQ(heard, (std::vector<std::string>{"reward", "closed"}));
}

TEST(Poll, ARequestStillOnItsWayIsNotMadeAgain) {
  engine::LocalAdsSettings slow = Quick(engine::AdFillMode::Slow);
  slow.slowLoadSeconds = 12;  // longer than the 7 s poll
  Ads ads(slow);
  ads.w.StepSeconds(10.0f);  // one poll has run
  EXPECT_EQ(ads.services.localAds->requestCount(), 2) << "one interstitial, one video: neither asked again";
  ads.w.StepSeconds(3.0f);
  EXPECT_TRUE(ads.manager->RewardBasedVideo()->IsLoaded()) << "the slow video arrived";
  EXPECT_TRUE(ads.manager->interstitial->IsLoaded());
}

TEST(Poll, FailedRequestsAreMadeAgainOnePeriodLaterAndFocusRestartsThePeriod) {
  Ads ads(Quick(engine::AdFillMode::NoFill));
  EXPECT_EQ(ads.services.localAds->requestCount(), 2);
  EXPECT_EQ(ads.manager->bannerView, nullptr) << "the shipped settings show no banner";
  ads.w.StepSeconds(5.0f);
  for (int i = 0; i < 3; ++i) {
    ads.w->BroadcastApplicationFocus(true);
    ads.w.StepSeconds(1.0f);
  }
  // The poll would have run at 7 s; the last regain (at about 7.3 s) moved it to 14.3 s.
  EXPECT_EQ(ads.services.localAds->requestCount(), 2);
  ads.w.StepSeconds(6.5f);
  EXPECT_EQ(ads.services.localAds->requestCount(), 4) << "exactly one poll ran";
  EXPECT_EQ(ads.manager->bannerView, nullptr);
}

}  // namespace
}  // namespace quillbox
