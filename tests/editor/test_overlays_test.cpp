// The test tooling beside the editor: the smoothed frame rate and the way to the start scene.

#include "editor/test_overlays.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "gameplay/scene_managers.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

TEST(TestManager, SmoothsTheFrameTimeByATenthAFrame) {
  testing_support::HeadlessWorld w(0.02f);
  auto* overlay = w->CreateGameObject("TestManager")->AddComponent<TestManager>();
  w.Step();
  EXPECT_NEAR(overlay->deltaTime, 0.002f, 1e-6f);  // from 0, a tenth of the way to 0.02
  w.Step();
  EXPECT_NEAR(overlay->deltaTime, 0.0038f, 1e-6f);
  w.Step(200);
  EXPECT_EQ(overlay->FpsText(), "50 fps");
}

TEST(TestScene, TheStartButtonSwitchesToTheStartScene) {
  SceneManagers::ResetForTests();
  TestScene scene;
  scene.ClickButtonStart();
  EXPECT_EQ(SceneManagers::currentNameScene, TypeNameScene::Start);
  SceneManagers::ResetForTests();
}

}  // namespace
}  // namespace quillbox
