// The in-game display at every screen shape the game is played on: the Hold and Jump buttons
// and the level and boss bars never lie over the knight's path or the road ahead, nothing is cut
// off at a screen edge, and the knight's first spawn is not behind a bar.

#include "gameplay/hud_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/manager.h"
#include "gameplay/scene_managers.h"
#include "support/game_scene.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

struct Box {
  float minX, minY, maxX, maxY;
  bool Overlaps(const Box& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
  bool Inside(float w, float h) const { return minX >= 0 && minY >= 0 && maxX <= w && maxY <= h; }
};

Box ScreenBox(const engine::RectTransform& rect) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const engine::Vector2 c : rect.screenCorners()) {
    b.minX = std::min(b.minX, c.x);
    b.minY = std::min(b.minY, c.y);
    b.maxX = std::max(b.maxX, c.x);
    b.maxY = std::max(b.maxY, c.y);
  }
  return b;
}

// World heights as screen rows of the main camera, over the given share of the width.
Box WorldBand(float fromShare, float toShare, float lowY, float highY) {
  const engine::Camera* camera = engine::Camera::main();
  const float w = static_cast<float>(engine::Screen::width());
  const float low = camera->WorldToScreenPoint({0, lowY, 0}).y;
  const float high = camera->WorldToScreenPoint({0, highY, 0}).y;
  return {w * fromShare, low, w * toShare, high};
}

constexpr float kKnightHeight = 1.3f;
constexpr float kHeldJump = 3.6f;  // feet above the road at the top of a held jump

std::string Describe(const Box& b) {
  return "(" + std::to_string(b.minX) + ", " + std::to_string(b.minY) + ")-(" + std::to_string(b.maxX) + ", " +
         std::to_string(b.maxY) + ")";
}

class HudLayoutAtShape : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HudLayoutAtShape, ButtonsAndBarsStayOffTheKnightsPathAndTheRoadAhead) {
  const auto [width, height] = GetParam();
  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w(1.0f / 60);
  testing_support::ResetForGameScene();
  engine::Screen::SetSize(width, height);
  SceneManagers::Initialize(w.world());
  w.LoadScene("MainGame");
  w.Step(3);
  const HudLayout* layout = w->FindObjectOfType<HudLayout>();
  ASSERT_NE(layout, nullptr);
  ASSERT_TRUE(layout->buttonHold && layout->buttonJump && layout->levelBar && layout->bossBar);
  const float W = static_cast<float>(width), H = static_cast<float>(height);

  const float roadTop = HudLayout::kRoadTop;
  const Box roadAhead = WorldBand(0.75f, 1.0f, roadTop - HudLayout::kRoadDepth, roadTop);
  const Box knightPath = WorldBand(0.0f, 1.0f, roadTop, roadTop + kHeldJump + kKnightHeight);
  // The first knight drops in at (0, 3): its column from there down to the road.
  const engine::Camera* camera = engine::Camera::main();
  const float halfKnight = 0.6f * W / HudLayout::kVisibleWidth;
  const float mid = camera->WorldToScreenPoint({0, 0, 0}).x;
  const Box spawnColumn{mid - halfKnight, WorldBand(0, 1, roadTop, 0).minY, mid + halfKnight,
                        WorldBand(0, 1, 0, 3.0f + kKnightHeight).maxY};

  struct Named {
    const char* name;
    Box box;
  };
  const std::vector<Named> parts{{"Hold button", ScreenBox(*layout->buttonHold)},
                                 {"Jump button", ScreenBox(*layout->buttonJump)},
                                 {"level bar", ScreenBox(*layout->levelBar)},
                                 {"boss bar", ScreenBox(*layout->bossBar)}};
  for (const Named& part : parts) {
    SCOPED_TRACE(std::string(part.name) + " at " + Describe(part.box));
    EXPECT_TRUE(part.box.Inside(W, H)) << "cut off by the screen's edge";
    EXPECT_FALSE(part.box.Overlaps(roadAhead)) << "covers the road ahead " << Describe(roadAhead);
    EXPECT_FALSE(part.box.Overlaps(knightPath)) << "covers the knight's path " << Describe(knightPath);
    EXPECT_FALSE(part.box.Overlaps(spawnColumn)) << "covers the first spawn " << Describe(spawnColumn);
  }
  // Thumb-sized: never under a ninth of the short side on a phone-sized screen.
  const Box jump = parts[1].box;
  if (std::min(W, H) >= 720) EXPECT_GE(jump.maxY - jump.minY, std::min(W, H) / 9.5f);
  EXPECT_NEAR(jump.maxY - jump.minY, parts[0].box.maxY - parts[0].box.minY, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayoutAtShape,
                         testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2340, 1080},
                                         std::pair{2560, 1080}, std::pair{1024, 768}, std::pair{1080, 1920},
                                         std::pair{480, 270}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// At 16:9 and taller the world is not moved: the band fits below the road as the camera stands.
TEST(HudLayoutPlan, TheCameraDropsOnlyOnScreensWiderThanSixteenByNine) {
  EXPECT_EQ(HudLayout::Compute(1280, 720).cameraY, 0.0f);
  EXPECT_EQ(HudLayout::Compute(1920, 1080).cameraY, 0.0f);
  EXPECT_EQ(HudLayout::Compute(1080, 1920).cameraY, 0.0f);
  EXPECT_LT(HudLayout::Compute(2560, 1080).cameraY, HudLayout::Compute(2340, 1080).cameraY);
  EXPECT_LT(HudLayout::Compute(2340, 1080).cameraY, 0.0f);
}

}  // namespace
}  // namespace quillbox
