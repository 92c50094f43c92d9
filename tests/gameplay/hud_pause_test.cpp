// The pause popup on the real template: the first-launch help, opening from the pause button,
// the two setups, leaving by play or home, and time standing still while it is shown.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/platform/preferences.h"
#include "engine/ui/back_key.h"
#include "gameplay/hud_fixture.h"

namespace quillbox {
namespace {

using engine::Time;
using hud_test::HudScene;
using hud_test::PauseTrace;

// One launch: the "IsFirst" value the preferences hold before the scene loads, none leaving the
// key unwritten, and whether the popup should be open once it has loaded.
struct LaunchCase {
  const char* what;
  std::optional<int> stored;
  bool opens;
};

TEST(HudFirstLaunch, OnlyTheFirstLaunchOpensTheHowToPlayScreen) {
  const LaunchCase cases[] = {
      {"first launch ever", std::nullopt, true},
      {"a later launch", 1, false},
      {"any other stored value", 0, true},
  };
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Listens before the scene is built, because the how-to-play screen opens while it loads;
    // declared later, the trace would miss that line.
    PauseTrace trace;
    HudScene hud(45, c.stored);
    EXPECT_EQ(hud.Shown(HudScene::kPopup), c.opens);
    // Only a missing value is written: none becomes 1, while a stored 1 or 0 stays as it was, so a
    // 0 opens the help and is still 0 afterwards.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ManagerUI::FIRST_LAUNCH_KEY), c.stored.value_or(1));
    if (!c.opens) {
      EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
      EXPECT_TRUE(trace.lines.empty());
      continue;
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(hud.TextOf(HudScene::kTitle), "HOW TO PLAY");
    EXPECT_FALSE(hud.Shown(HudScene::kHome));
    EXPECT_FALSE(hud.Shown(HudScene::kSound));
    EXPECT_TRUE(hud.Shown(HudScene::kPlay));
    EXPECT_EQ(trace.lines, std::vector<std::string>{"open how_to_play"});
  }
}

TEST(HudFirstLaunch, TheFirstLaunchIsRememberedOnDisk) {
  HudScene hud(45, std::nullopt);
  ASSERT_TRUE(hud.Shown(HudScene::kPopup));
  engine::PlayerPrefs::Reload();  // forget what is in memory: read what the next launch reads
  // The fallback of -1 tells a key that never reached the disk from the 1 that the launch stores.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ManagerUI::FIRST_LAUNCH_KEY, -1), 1);
}

TEST(HudPause, ThePauseButtonStopsTimeAndTellsTheRunController) {
  HudScene hud(45);
  PauseTrace trace;
  int raised = 0;
  engine::Subscription s = ManagerUI::OnClickPauseGame.Subscribe([&] { ++raised; });
  hud.w.Step();
  ASSERT_TRUE(hud.Click("button_pause"));
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(hud.Shown(HudScene::kPopup));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(hud.TextOf(HudScene::kTitle), "PAUSE");
  EXPECT_TRUE(hud.Shown(HudScene::kHome));
  EXPECT_TRUE(hud.Shown(HudScene::kSound));
  hud.w.Step();  // its first frame: the buttons are wired
  EXPECT_FALSE(hud.Click("button_pause")) << "the popup covers the HUD behind it";
  EXPECT_FALSE(hud.Click("button_jump"));

  // With a step of 0.02 s, ten frames would add 0.2 s of game time if the scale were still 1.
  const float before = Time::time();
  hud.w.Step(10);
  EXPECT_FLOAT_EQ(Time::time(), before) << "game time stands still";

  ASSERT_TRUE(hud.Click(HudScene::kPlay));
  EXPECT_FALSE(hud.Shown(HudScene::kPopup));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // Reused: opening it again stops time again.
  hud.w.Step();
  ASSERT_TRUE(hud.Click("button_pause"));
  EXPECT_EQ(raised, 2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"open pause", "close pause", "open pause"}));
}

// Switches the setup twice on a popup that stays open. The help setup hides home and sound, so the
// pause setup has to show them again itself.
TEST(HudPause, HowToPlayThenPauseShowsHomeAndSoundAgain) {
  HudScene hud(45, std::nullopt);
  ASSERT_EQ(hud.TextOf(HudScene::kTitle), "HOW TO PLAY");
  hud.ui->ShowPause(false);
  EXPECT_EQ(hud.TextOf(HudScene::kTitle), "PAUSE");
  EXPECT_TRUE(hud.Shown(HudScene::kHome));
  EXPECT_TRUE(hud.Shown(HudScene::kSound));
  hud.ui->ShowPause(true);
  EXPECT_EQ(hud.TextOf(HudScene::kTitle), "HOW TO PLAY") << "the title follows the last setup";
  EXPECT_FALSE(hud.Shown(HudScene::kHome));
  EXPECT_FALSE(hud.Shown(HudScene::kSound));
}

TEST(HudPause, PlayAfterTheHowToPlayScreenRestartsTime) {
  PauseTrace trace;
  HudScene hud(45, std::nullopt);
  ASSERT_FLOAT_EQ(Time::timeScale(), 0.0f);
  // The popup opened during the load and its buttons are wired in its first frame, so the tap on
  // play needs this step first.
  hud.w.Step();
  ASSERT_TRUE(hud.Click(HudScene::kPlay));
  EXPECT_FALSE(hud.Shown(HudScene::kPopup));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"open how_to_play", "close how_to_play"}));
}

TEST(HudPause, BackPausesARunWithNothingOpenAndThenResumesIt) {
  PauseTrace trace;
  HudScene hud(45);
  hud.w.Step();
  // The same key acts by what is open: the first press opens the pause, the second closes it.
  ASSERT_TRUE(engine::BackKey::Press(hud.w.world()));
  hud.w.Step();
  EXPECT_TRUE(hud.Shown(HudScene::kPopup));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(engine::BackKey::Press(hud.w.world()));
  hud.w.Step();
  EXPECT_FALSE(hud.Shown(HudScene::kPopup));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"open pause", "close pause"}));
}

TEST(HudPause, ThePopupShowsTheCurrentHighScore) {
  HudScene hud(45);
  // In a fresh save folder a score of 42 is also the new high score. It is set before the popup
  // opens, so opening must fill the line.
  hud.data->SetScore(42);
  hud.ui->ShowPause(false);
  EXPECT_EQ(hud.TextOf("PopupPauseGame/panel/text_high_score"), "High Score: 42");
}

TEST(HudPause, HomeRestartsTimeAndLeavesForTheStartScene) {
  HudScene hud(45);
  PauseTrace trace;
  hud.w.Step();
  ASSERT_TRUE(hud.Click("button_pause"));
  hud.w.Step();
  ASSERT_TRUE(hud.Click(HudScene::kHome));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "before the switch, which runs on game time";
  EXPECT_EQ(SceneManagers::currentNameScene, TypeNameScene::Start);
  // The old scene is still there after the first tap, since the switch takes game time, so the
  // button can be hit again.
  EXPECT_TRUE(hud.Click(HudScene::kHome)) << "a second tap...";
  // Half a second is 25 frames of 0.02 s; at a time scale of 0 the switch would never get through.
  hud.w.StepSeconds(0.5f);
  EXPECT_EQ(hud.w->activeSceneName(), "Start");
  EXPECT_EQ(SceneManagers::oldNameScene, TypeNameScene::None) << "...did not switch a second time";
  EXPECT_EQ(hud.w->Find("Canvas"), nullptr) << "the HUD went with its scene";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"open pause", "close pause"}));
}

}  // namespace
}  // namespace quillbox
