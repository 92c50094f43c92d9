// The countdown and the revive offer built from its template: the count's texts and time-out,
// the ways the offer closes (each exactly once), and the lives a reward gives.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "engine/core/template_asset.h"
#include "engine/platform/resources.h"
#include "engine/ui/ui_system.h"
#include "popups/popup_fixture.h"
#include "popups/popup_revive.h"
#include "popups/time_count_down.h"
#include "services/google_ads_manager.h"
#include "support/local_services.h"

namespace quillbox {
namespace {

using popup_test::PopupScene;

TEST(TimeCountDown, ShowsEachSecondAndTimesOutOnce) {
  struct Case {
    bool up;
    int from;
    std::vector<std::string> texts;  // at 0 s, 1 s, 2 s, ...
    int timeOutAt;                   // seconds
  };
  // Counting down from 5 shows 5 to 0 and times out at 5 s. The repeated last text checks that the
  // count then stands still. A count that starts at its end still makes one step: down from 0 it
  // shows -1 and up to 0 it shows 1, each timing out at 1 s.
  const Case cases[] = {
      {false, 5, {"5", "4", "3", "2", "1", "0", "0"}, 5},
      {false, 0, {"0", "-1", "-1"}, 1},
      {true, 0, {"0", "1", "1"}, 1},
      {true, 3, {"0", "1", "2", "3", "3"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.up ? "up to " : "down from ") + std::to_string(c.from));
    PopupScene scene;
    engine::GameObject* g = scene.w->CreateGameObject("count", &scene.canvas->transform());
    auto* count = g->AddComponent<TimeCountDown>();
    count->timeCount = engine::Ref<engine::Text>(g->AddComponent<engine::Text>());
    std::vector<int> timeOuts;
    int second = 0;
    // The callback fires inside a step, before the loop has advanced `second`, hence the added 1.
    // Down from 5, the end comes in the step that starts at 4 s and is recorded as 5.
    auto onTimeOut = engine::Callback<>::Unguarded([&] { timeOuts.push_back(second + 1); });
    if (c.up)
      count->StartCount(c.from, onTimeOut);
    else
      count->StartCountDown(c.from, onTimeOut);
    for (const std::string& text : c.texts) {
      EXPECT_EQ(count->timeCount->text, text) << "at " << second << " s";
      scene.w.StepSeconds(1.0f);
      ++second;
    }
    // Comparing the whole list checks both the moment and the number of calls, since a second
    // time-out would add an entry.
    EXPECT_EQ(timeOuts, std::vector<int>{c.timeOutAt}) << "once, with the step that shows the end";
  }
}

TEST(TimeCountDown, StoppedItNeitherStepsNorTimesOut) {
  PopupScene scene;
  engine::GameObject* g = scene.w->CreateGameObject("count", &scene.canvas->transform());
  auto* count = g->AddComponent<TimeCountDown>();
  count->timeCount = engine::Ref<engine::Text>(g->AddComponent<engine::Text>());
  int timeOuts = 0;
  count->StartCountDown(5, engine::Callback<>::Unguarded([&] { ++timeOuts; }));
  scene.w.StepSeconds(3.0f);
  count->StopTimeCount();
  // Three seconds from 5 leave "2" on show. Ten more would carry a running count well past its
  // end, so an unchanged text and no call prove that it stopped.
  scene.w.StepSeconds(10.0f);
  EXPECT_EQ(count->timeCount->text, "2");
  EXPECT_EQ(timeOuts, 0);
}

// Fractions are dropped, negative amounts and NaN give 0, and anything above 10 gives 10. The huge
// and non-finite amounts matter because converting a double that does not fit straight to int is
// undefined in C++, so the limits have to be applied first.
TEST(RewardLives, AnyAmountGivesWholeLivesFromZeroToTheCap) {
  const struct {
    double amount;
    int lives;
  } cases[] = {{1, 1},
               {1.9, 1},
               {0, 0},
               {15, 10},
               {-3, 0},
               {1e300, 10},
               {std::numeric_limits<double>::quiet_NaN(), 0},
               {std::numeric_limits<double>::infinity(), 10}};
  for (const auto& c : cases) EXPECT_EQ(PopupRevive::LivesOfReward(c.amount), c.lives) << c.amount;
}

// The offer from its template over a canvas, with the run state and the ads manager.
struct Offer {
  // The run state and the ads manager are set up before the template is instantiated, so the popup
  // finds both from its start. Zero lives and SHOWN_REVIVE are the baseline the tests compare
  // with. The result callback is attached before the first step so that no report is missed.
  explicit Offer(engine::LocalAdsSettings ads) : services(ads) {
    engine::GameObject* d = scene.w->CreateGameObject("DataManager");
    data = d->AddComponent<DataManager>();
    DataManager::SetInstance(data);
    data->SetLivePlayer(0);
    data->SetIsRevive(TypeRevive::SHOWN_REVIVE);
    GoogleAdsManager::Initialize(scene.w.world());
    scene.w.StepSeconds(0.3f);  // the ads have loaded (or failed)
    auto prefab = engine::Resources::Require<engine::TemplateAsset>("prefabs/PopupRevive");
    popup =
        prefab->Instantiate(scene.w.world(), &scene.canvas->transform(), nullptr, nullptr)->GetComponent<PopupRevive>();
    popup->OnClosePopup = engine::Callback<bool>::Unguarded([this](bool r) { results.push_back(r); });
    scene.w.Step();
  }
  // Both instances are static and would otherwise outlast this offer's world. The body of the
  // destructor runs before the members go, so they are cleared while their objects still exist.
  ~Offer() {
    GoogleAdsManager::SetInstance(nullptr);
    DataManager::SetInstance(nullptr);
  }
  bool Click(const std::string& path) { return scene.w->GetSystem<engine::UiSystem>()->Click(scene.w.world(), path); }
  // A missing button gives false, so the test fails on its assertion instead of dereferencing
  // null.
  bool Click(const engine::Button* button) {
    return button && scene.w->GetSystem<engine::UiSystem>()->Click(scene.w.world(), button->gameObject());
  }

  // Declared before the scene, so the services are built first and, as members are destroyed in
  // reverse order, outlive the world that uses them.
  services_test::LocalServices services;
  PopupScene scene;
  DataManager* data = nullptr;
  PopupRevive* popup = nullptr;
  std::vector<bool> results;
};

// Short times for a quick video: loaded after 0.1 s, rewarded 1 s into it and closed 0.2 s later.
// The waits in the tests below are chosen around these, so change them together.
engine::LocalAdsSettings Ads(engine::AdFillMode mode, double reward = 3) {
  engine::LocalAdsSettings s;
  s.mode = mode;
  s.loadSeconds = 0.1f;
  s.rewardSeconds = 1.0f;
  s.closeAfterRewardSeconds = 0.2f;
  s.rewardAmount = reward;
  return s;
}

TEST(PopupRevive, EveryWayItClosesReportsOnce) {
  // The two watching actions without an early close share one click below; the fill mode of the
  // case decides whether there is a video to see.
  enum class Do { Nothing, Close, TimeOutAndCloseTogether, WatchToTheEnd, WatchAndCloseTheAd, WatchWithNoFill };
  struct Case {
    const char* what;
    Do action;
    engine::AdFillMode mode;
    bool result;
    int lives;
  };
  const Case cases[] = {
      {"doing nothing", Do::Nothing, engine::AdFillMode::Fill, false, 0},
      {"the close button", Do::Close, engine::AdFillMode::Fill, false, 0},
      {"time-out and close in one frame", Do::TimeOutAndCloseTogether, engine::AdFillMode::Fill, false, 0},
      {"the video watched to its reward", Do::WatchToTheEnd, engine::AdFillMode::Fill, true, 3},
      {"the video closed before its reward", Do::WatchAndCloseTheAd, engine::AdFillMode::Fill, false, 0},
      {"no video to show", Do::WatchWithNoFill, engine::AdFillMode::NoFill, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Offer offer(Ads(c.mode));
    engine::Ref<engine::GameObject> object(&offer.popup->gameObject());
    switch (c.action) {
      case Do::Nothing:
        // Stops just short of the end of the count, and the common wait after the switch then
        // carries it over.
        offer.scene.w.StepSeconds(4.9f);
        EXPECT_TRUE(offer.results.empty()) << "still counting";
        break;
      case Do::Close:
        ASSERT_TRUE(offer.Click(offer.popup->buttonClose.Get()));
        break;
      case Do::TimeOutAndCloseTogether:
        offer.popup->Close();
        // Calls the time-out directly with no step after Close, so both land in one frame and must
        // still give a single false.
        offer.popup->timeCountDown->saveOnTimeOut();
        break;
      case Do::WatchToTheEnd:
      case Do::WatchWithNoFill:
        ASSERT_TRUE(offer.Click(offer.popup->buttonWatchVideo.Get()));
        break;
      case Do::WatchAndCloseTheAd:
        ASSERT_TRUE(offer.Click(offer.popup->buttonWatchVideo.Get()));
        // Half a second is before the reward at 1 s, so closing the ad here must bring no lives.
        offer.scene.w.StepSeconds(0.5f);
        ASSERT_TRUE(offer.Click("AdPanel/close"));
        break;
    }
    offer.scene.w.StepSeconds(8.0f);  // longer than the countdown, the video and the flying lives
    EXPECT_EQ(offer.results, std::vector<bool>{c.result});
    EXPECT_EQ(offer.data->LivePlayer(), c.lives);
    // Only a reward moves the state on. In the other cases it stays as Offer set it.
    EXPECT_EQ(offer.data->IsRevive(), c.result ? TypeRevive::REWARD_REVIVE : TypeRevive::SHOWN_REVIVE);
    EXPECT_FALSE(object) << "the popup went";
  }
}

TEST(PopupRevive, WatchingStopsTheCountdownAndARewardShowsItsLives) {
  struct Case {
    double reward;
    int livesBefore;
    int livesAfter;
    const char* label;
  };
  // The label shows the lives of the reward, capped at 10 on their own, and the total is capped
  // again. So 15 shows "+ 10", while 4 on top of 8 shows "+ 4" although only 2 are added.
  const Case cases[] = {{3, 0, 3, "+ 3"}, {15, 0, 10, "+ 10"}, {0, 0, 0, "+ 0"}, {4, 8, 10, "+ 4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    Offer offer(Ads(engine::AdFillMode::Fill, c.reward));
    offer.data->SetLivePlayer(c.livesBefore);
    offer.scene.w.StepSeconds(3.0f);  // the count shows "2"
    ASSERT_TRUE(offer.Click(offer.popup->buttonWatchVideo.Get()));
    EXPECT_FALSE(offer.popup->timeCountDown->gameObject().activeSelf());
    // Runs past the reward, due 1 s after the click, but not as far as the end of the flying
    // lives, so the popup is still there to be read.
    offer.scene.w.StepSeconds(1.2f);  // the video's reward
    EXPECT_TRUE(offer.popup->isReward);
    // The reward's label is written into the same text that showed the count, although the
    // countdown's own object is now inactive.
    EXPECT_EQ(offer.popup->timeCountDown->timeCount->text, c.label);
    EXPECT_EQ(offer.data->LivePlayer(), c.livesAfter);
    EXPECT_TRUE(offer.results.empty()) << "the lives are still flying";
    offer.scene.w.StepSeconds(3.0f);
    EXPECT_EQ(offer.results, std::vector<bool>{true}) << "closed once, with the reward; the ad's close is not heard";
  }
}

}  // namespace
}  // namespace quillbox
