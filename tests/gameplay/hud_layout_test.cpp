// The in-game display at every screen shape the game is played on: the Hold and Jump buttons
// and the level and boss bars never lie over the knight's path or the road ahead, nothing is cut
// off at a screen edge, and the knight's first spawn is not behind a bar; with Jump under the
// right thumb or, for a left-handed player, the left one.

#include "gameplay/hud_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/data_manager.h"
#include "data/game_settings.h"
#include "engine/render/screen.h"
#include "gameplay/hud_layout_check.h"
#include "gameplay/manager.h"
#include "gameplay/scene_managers.h"
#include "support/game_scene.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

class HudLayoutAtShape : public testing::TestWithParam<std::tuple<std::pair<int, int>, bool>> {};

TEST_P(HudLayoutAtShape, ButtonsAndBarsStayOffTheKnightsPathAndTheRoadAhead) {
  const auto [shape, leftHanded] = GetParam();
  const auto [width, height] = shape;
  testing_support::TempDataDir dir;
  GameSettings::SetOn(GameSettings::kLeftHanded, leftHanded);
  testing_support::HeadlessWorld w(1.0f / 60);
  testing_support::ResetForGameScene();
  engine::Screen::SetSize(width, height);
  SceneManagers::Initialize(w.world());
  w.LoadScene("MainGame");
  w.Step(3);
  const HudLayout* layout = w->FindObjectOfType<HudLayout>();
  ASSERT_NE(layout, nullptr);
  for (const std::string& problem : CheckHudLayout(*layout)) ADD_FAILURE() << problem;
  // Jump under the thumb the player asked for, Hold under the other.
  const float jumpX = layout->buttonJump->screenRect().x, holdX = layout->buttonHold->screenRect().x;
  EXPECT_EQ(jumpX < holdX, leftHanded) << "Jump at " << jumpX << ", Hold at " << holdX;
}

std::string ShapeAndHand(const testing::TestParamInfo<HudLayoutAtShape::ParamType>& info) {
  const auto [shape, left] = info.param;
  return std::to_string(shape.first) + "x" + std::to_string(shape.second) + (left ? "LeftHanded" : "RightHanded");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HudLayoutAtShape,
    testing::Combine(testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2340, 1080},
                                     std::pair{2560, 1080}, std::pair{1024, 768}, std::pair{1080, 1920},
                                     std::pair{480, 270}, std::pair{1170, 2532}, std::pair{2532, 1170}),
                     testing::Bool()),
    ShapeAndHand);

// The check sees a button dragged over the road: the browser's page relies on it to say so.
TEST(HudLayoutCheck, NamesAButtonThatCoversTheRoad) {
  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w(1.0f / 60);
  testing_support::ResetForGameScene();
  engine::Screen::SetSize(1280, 720);
  SceneManagers::Initialize(w.world());
  w.LoadScene("MainGame");
  w.Step(3);
  HudLayout* layout = w->FindObjectOfType<HudLayout>();
  ASSERT_NE(layout, nullptr);
  ASSERT_TRUE(CheckHudLayout(*layout).empty());
  layout->buttonJump->SetAnchoredPosition(layout->buttonJump->anchoredPosition() + engine::Vector2{0, 200});
  const std::vector<std::string> problems = CheckHudLayout(*layout);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.front().find("Jump button"), std::string::npos) << problems.front();
}

// At 16:9 and taller the world is not moved: the band fits below the road as the camera stands.
TEST(HudLayoutPlan, TheCameraDropsOnlyOnScreensWiderThanSixteenByNine) {
  EXPECT_EQ(HudLayout::Compute(1280, 720).cameraY, 0.0f);
  EXPECT_EQ(HudLayout::Compute(1920, 1080).cameraY, 0.0f);
  EXPECT_EQ(HudLayout::Compute(1080, 1920).cameraY, 0.0f);
  EXPECT_LT(HudLayout::Compute(2560, 1080).cameraY, HudLayout::Compute(2340, 1080).cameraY);
  EXPECT_LT(HudLayout::Compute(2340, 1080).cameraY, 0.0f);
}

// The left hand mirrors the buttons and changes nothing else.
TEST(HudLayoutPlan, TheLeftHandSwapsTheButtonsAndNothingElse) {
  for (const auto& [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{1080.0f, 1920.0f}, std::pair{480.0f, 270.0f}}) {
    const HudLayout::Plan right = HudLayout::Compute(w, h, false), left = HudLayout::Compute(w, h, true);
    EXPECT_EQ(left.jumpMin, right.holdMin);
    EXPECT_EQ(left.holdMin, right.jumpMin);
    EXPECT_EQ(left.cameraY, right.cameraY);
    EXPECT_EQ(left.buttonHeight, right.buttonHeight);
    EXPECT_EQ(left.bandTop, right.bandTop);
  }
}

}  // namespace
}  // namespace quillbox
