// The built-in player in front of a popup: it reads it for a moment, then presses its default
// button, wherever the popup sits and whenever it opens.

#include "autoplay/auto_player.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"
#include "gameplay/hud_fixture.h"
#include "popups/popup_fixture.h"

namespace quillbox {
namespace {

using engine::FramePhase;
using engine::Time;

TEST(AutoPlayerPopups, TheHowToPlayScreenIsReadThenClosedByPlay) {
  hud_test::PauseTrace trace;
  hud_test::HudScene hud(45, std::nullopt);
  ASSERT_TRUE(hud.Shown(hud_test::HudScene::kPopup));
  hud.w->AddSystem(std::make_unique<AutoPlayer>(), {FramePhase::PollInput});
  hud.w.Step(30);
  EXPECT_TRUE(hud.Shown(hud_test::HudScene::kPopup)) << "read first";
  hud.w.Step(30);
  EXPECT_FALSE(hud.Shown(hud_test::HudScene::kPopup));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // Shown again later, as the pause screen: pressed again, after another read.
  hud.ui->ShowPause(false);
  hud.w.Step(30);
  EXPECT_TRUE(hud.Shown(hud_test::HudScene::kPopup));
  hud.w.Step(30);
  EXPECT_FALSE(hud.Shown(hud_test::HudScene::kPopup));
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{"open how_to_play", "close how_to_play", "open pause", "close pause"}));
}

TEST(AutoPlayerPopups, APopupOpenedLaterAnywhereIsFoundAndItsDefaultPressed) {
  popup_test::PopupScene scene;
  scene.w->AddSystem(std::make_unique<AutoPlayer>(), {FramePhase::PollInput});
  scene.w.Step(20);  // a scene with no popup at all
  auto* holder = ui_test::MakeRect(scene.w.world(), scene.canvas, "somewhere", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
  scene.Open("late", {.freezeTime = true}, &holder->gameObject());
  scene.w.Step(60);
  EXPECT_EQ(scene.results, std::vector<std::string>{"late: yes"});
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace quillbox
