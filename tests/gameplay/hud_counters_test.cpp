// The lives and energy displays: they follow the run state's events, and energy counts to each
// new value over one second in whole numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/energy_ui_component.h"
#include "gameplay/hud_fixture.h"
#include "gameplay/live_ui_component.h"
#include "gameplay/notification_component.h"

namespace quillbox {
namespace {

using hud_test::HudScene;

// Changes values on the run state, steps the world and reads back the text on screen. The lives
// text is checked right after a change, while energy needs frames to count, so those tests step
// just over a second before reading a final value. Most tests use the real HUD through HudScene;
// the saved total and the badge are built by hand in a bare world.
constexpr const char* kEnergy = "energy/text";
constexpr const char* kLives = "lives/text";

// The energy text of every frame for `seconds`.
std::vector<int> Record(HudScene& hud, float seconds) {
  std::vector<int> shown;
  // Adding a half rounds to the nearest frame, so a quotient just under a whole number loses none:
  // 1.2 s at 0.02 s a frame gives 60.
  const int frames = static_cast<int>(seconds / hud.w.dt() + 0.5f);
  for (int i = 0; i < frames; ++i) {
    hud.w.Step();
    // If the text is missing, TextOf returns a message that is no number, and stoi throws, which
    // fails the test.
    shown.push_back(std::stoi(hud.TextOf(kEnergy)));
  }
  return shown;
}

TEST(HudEnergy, ARiseCountsUpInWholeNumbersForOneSecondAndEndsOnTheValue) {
  HudScene hud(45);
  hud.data->SetEnergy(10);
  hud.w.StepSeconds(1.1f);
  ASSERT_EQ(hud.TextOf(kEnergy), "10");

  hud.data->SetEnergy(30);
  const std::vector<int> shown = Record(hud, 1.2f);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  // Holds the frames that show a value above 10 and before the first 30, repeats included. Over 50
  // frames the count rises about 0.4 a frame, so far more than 15 are expected.
  const std::vector<int> between(std::find_if(shown.begin(), shown.end(), [](int v) { return v > 10; }),
                                 std::find(shown.begin(), shown.end(), 30));
  EXPECT_GE(between.size(), 15u) << "the intermediate numbers show";
  // Half a second is 25 frames, so index 24 is read: 10 + 25 * 0.4 = 20, with 1 allowed for
  // rounding.
  EXPECT_NEAR(shown[static_cast<size_t>(0.5f / hud.w.dt()) - 1], 20, 1) << "linear: halfway after half a second";
  EXPECT_LT(shown[static_cast<size_t>(0.9f / hud.w.dt()) - 1], 30) << "still counting before the second is up";
  EXPECT_EQ(shown.back(), 30);
}

TEST(HudEnergy, AChangeDuringACountCountsOnFromTheLastTargetWithoutJumpingBack) {
  HudScene hud(45);
  hud.w.StepSeconds(1.1f);
  hud.data->SetEnergy(30);
  std::vector<int> shown = Record(hud, 0.5f);
  hud.data->SetEnergy(50);
  const std::vector<int> rest = Record(hud, 1.2f);
  // Joining both recordings lets one sort check cover the switch as well; an old count still
  // writing its lower numbers would break the order.
  shown.insert(shown.end(), rest.begin(), rest.end());
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "one count at a time";
  EXPECT_GE(rest.front(), 30);
  EXPECT_EQ(shown.back(), 50);
}

// No frame is stepped here, so the text must change within the setter call. The run state caps
// lives at 10 but lets -1 through.
TEST(HudLives, TheLivesFollowEveryChange) {
  HudScene hud(45);
  EXPECT_EQ(hud.TextOf(kLives), "3");
  hud.data->SetLivePlayer(12);
  EXPECT_EQ(hud.TextOf(kLives), "10") << "what the run state stored";
  hud.data->SetLivePlayer(-1);
  EXPECT_EQ(hud.TextOf(kLives), "-1");
}

// While inactive, the displays miss both changes and keep their old text. On activation they show
// the current values at once, energy included, without counting; only the next energy change
// counts again.
TEST(HudLives, ADisplayShownAgainCatchesUpAndKeepsFollowing) {
  HudScene hud(45);
  hud.w.StepSeconds(1.1f);
  hud.Find("lives")->SetActive(false);
  hud.Find("energy")->SetActive(false);
  hud.data->SetLivePlayer(5);
  hud.data->SetEnergy(8);
  EXPECT_EQ(hud.TextOf(kLives), "3");
  hud.Find("lives")->SetActive(true);
  hud.Find("energy")->SetActive(true);
  EXPECT_EQ(hud.TextOf(kLives), "5");
  EXPECT_EQ(hud.TextOf(kEnergy), "8");
  hud.data->SetLivePlayer(6);
  hud.data->SetEnergy(9);
  hud.w.StepSeconds(1.1f);
  EXPECT_EQ(hud.TextOf(kLives), "6");
  EXPECT_EQ(hud.TextOf(kEnergy), "9");
}

// The start scene's use: the saved total, counted the same way, deaf to the run's energy.
TEST(HudEnergy, ShowingTheSavedTotalFollowsOnlyTheTotal) {
  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w;
  DataManager::SetInstance(nullptr);
  DataManager* data = w->CreateGameObject("DataManager")->AddComponent<DataManager>();
  // Stored before the display exists, so the 12 must be read when it is enabled, not taken from a
  // change event.
  data->SetTotalEnergy(12);
  engine::GameObject* badge = w->CreateGameObject("total");
  auto* text = badge->AddComponent<engine::Text>();
  auto* energy = badge->AddComponent<EnergyUIComponent>();
  energy->text = text;
  energy->isShowValueLoad = true;
  energy->SetEnabled(false);  // as authored: the flag is set before it listens
  energy->SetEnabled(true);
  w.StepSeconds(1.1f);
  EXPECT_EQ(text->text, "12");
  data->SetEnergy(99);
  data->SetTotalEnergy(40);
  w.StepSeconds(1.1f);
  EXPECT_EQ(text->text, "40");
  // Cleared before the world is destroyed, so no later test finds this manager through the
  // instance.
  DataManager::SetInstance(nullptr);
}

// The label starts hidden, so SetText has to both activate it and write the text.
TEST(HudNotification, SetTextShowsTheBadge) {
  testing_support::HeadlessWorld w;
  engine::GameObject* button = w->CreateGameObject("button");
  engine::GameObject* label = w->CreateGameObject("badge", &button->transform());
  label->SetActive(false);
  auto* notification = button->AddComponent<NotificationComponent>();
  notification->text = label->AddComponent<engine::Text>();
  notification->SetText("New");
  EXPECT_TRUE(label->activeInHierarchy());
  EXPECT_EQ(notification->text->text, "New");
}

}  // namespace
}  // namespace quillbox
