// Shakes: their length, their strength over time, the rest pose they leave, and refusals.

#include "effects/shake_one_object.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/game_settings.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/camera.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::Quaternion;
using engine::Vector3;
using testing_support::HeadlessWorld;

// Drives a ShakeOneObject on one object frame by frame and compares the object's pose with the one
// it was given before the shake. The fixture seeds the random generator, places the object, adds
// the component and runs one frame, so each of its tests starts from the same rest pose with the
// component already started. Tests then start a shake, step the world in frames of 0.02 s and
// watch the shaking flag together with the distance from rest. The switch test builds its own
// world, because it needs a camera, a second object and a data directory of its own.
class ShakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::InitState(3);
    obj = w->CreateGameObject("Main Camera");
    obj->transform().SetPosition(rest);
    obj->transform().SetRotation(restRotation);
    shake = obj->AddComponent<ShakeOneObject>();
    w.Step();
  }
  float Offset() const { return Vector3::Distance(obj->transform().position(), rest); }

  HeadlessWorld w{0.02f};
  const Vector3 rest{1.5f, -2.0f, -10.0f};
  const Quaternion restRotation = Quaternion::AngleZ(30);
  engine::GameObject* obj = nullptr;
  ShakeOneObject* shake = nullptr;
};

TEST_F(ShakeTest, ATwoSecondShakeLastsAboutThreePointTwoSecondsAndEndsAtRest) {
  shake->ShakeObjectNotRotaionWithMagnitude(2.0f, 0.3f);
  ASSERT_TRUE(shake->shaking);
  int frames = 0;
  float largestEarly = 0, largestLate = 0;
  // The cap of 400 frames is 8 s of world time, so a shake that never ended would fail the length
  // check below instead of hanging the run.
  while (shake->shaking && frames < 400) {
    w.Step();
    ++frames;
    // The frame that ends the shake is counted in the length but not measured, as the object is
    // then back at rest.
    if (!shake->shaking) break;
    const float seconds = frames * w.dt();
    EXPECT_EQ(obj->transform().position().z, rest.z) << "2D: z stays";
    EXPECT_LE(Offset(), 0.3f + 1e-5f);
    if (seconds < 1.6f) largestEarly = std::max(largestEarly, Offset());
    if (seconds > 3.05f) largestLate = std::max(largestLate, Offset());
  }
  // At 0.02 s a frame, this accepts an end on frames 158 to 162.
  EXPECT_NEAR(frames * w.dt(), 3.2f, 0.05f);
  EXPECT_GT(largestEarly, 0.2f) << "full strength first";
  EXPECT_LT(largestLate, 0.3f * 0.1f) << "then dying away to nothing";
  EXPECT_EQ(obj->transform().position(), rest);
  EXPECT_EQ(obj->transform().rotation(), restRotation);
}

// The 20 measured frames cover 0.4 s, within the 0.5 s asked for. The further second runs well
// past the end, which by the 3.2 s for 2 s of the test above comes at about 0.8 s.
TEST_F(ShakeTest, TheDefaultsCanTurnTheObjectAboutZAndItTurnsBack) {
  shake->isShakeRotation = true;
  shake->timeToShake = 0.5f;
  shake->angleRotationDefault = 10;
  shake->Shake();
  float largestTurn = 0;
  for (int i = 0; i < 20; ++i) {
    w.Step();
    const Quaternion q = obj->transform().rotation();
    EXPECT_NEAR(q.x, 0, 1e-6f);
    EXPECT_NEAR(q.y, 0, 1e-6f);
    // The rest pose is itself turned by 30 degrees, so only the difference from it counts as the
    // shake's turn.
    float turn = q.AngleZDegrees() - 30;
    largestTurn = std::max(largestTurn, std::fabs(turn));
  }
  EXPECT_LE(largestTurn, 10.0f + 1e-3f);
  // Without a lower bound, an object that never turned would pass too.
  EXPECT_GT(largestTurn, 3.0f);
  w.StepSeconds(1.0f);
  EXPECT_FALSE(shake->shaking);
  EXPECT_EQ(obj->transform().rotation(), restRotation);
  EXPECT_EQ(obj->transform().position(), rest);
}

TEST_F(ShakeTest, ASecondShakeInTheSameFrameIsRefused) {
  engine::Debug::Capture log;
  shake->ShakeObjectNotRotaionWithMagnitude(2.0f, 0.3f);
  shake->ShakeObjectNotRotaionWithMagnitude(0.5f, 1.0f);
  EXPECT_TRUE(log.ContainsError("Object is Shaking"));
  // After 1 s the refused shake of 0.5 s would be over, so a flag still set can only belong to the
  // first one.
  w.StepSeconds(1.0f);
  EXPECT_TRUE(shake->shaking) << "the first shake runs its own length";
  EXPECT_LE(Offset(), 0.3f + 1e-5f) << "at its own strength";
  w.StepSeconds(2.3f);
  EXPECT_FALSE(shake->shaking);
  // The capture keeps its lines until cleared, so the earlier error would otherwise make the last
  // check fail.
  log.Clear();
  shake->ShakeObjectNotRotaion(0.2f);
  EXPECT_FALSE(log.ContainsError("Object is Shaking")) << "free again once it ended";
}

TEST_F(ShakeTest, AShakeWithNoDurationMovesNothing) {
  engine::Debug::Capture log;
  shake->ShakeObject(0, false, 0.3f, 4, true);
  EXPECT_TRUE(log.ContainsError("decreasePoint must be less than totalShakeDuration...Exiting"));
  w.Step(3);
  EXPECT_EQ(obj->transform().position(), rest);
  EXPECT_FALSE(shake->shaking) << "a later shake may still run";
}

TEST_F(ShakeTest, AShakeCutShortStillLeavesTheRestPose) {
  shake->ShakeObjectNotRotaion(2.0f);
  w.Step(10);
  // Proves the object is really displaced, or the check after the cut would hold trivially.
  ASSERT_NE(obj->transform().position(), rest);
  // No frame runs between this call and the checks, so the pose and the flag must be restored
  // during deactivation itself.
  obj->SetActive(false);
  EXPECT_EQ(obj->transform().position(), rest);
  EXPECT_FALSE(shake->shaking);
}

TEST_F(ShakeTest, AutoShakingShakesOnceAtTheFirstFrame) {
  auto* other = w->CreateGameObject("Boss")->AddComponent<ShakeOneObject>();
  other->autoShaking = true;
  w.Step();
  EXPECT_TRUE(other->shaking);
  w.StepSeconds(1.7f);
  EXPECT_FALSE(other->shaking) << "the default second: about 1.6 s";
}

// The player's shake switch is the screen's: off, a camera's shake does not start, while a boss
// (any other object) still shakes; on again, the camera shakes as before.
TEST(ShakeSwitch, OffStopsTheCamerasShakesOnly) {
  // Declared before the world, so it is destroyed after it.
  testing_support::TempDataDir dir;
  HeadlessWorld w{0.02f};
  engine::GameObject* camera = w->CreateGameObject("Main Camera");
  camera->AddComponent<engine::Camera>();
  auto* cameraShake = camera->AddComponent<ShakeOneObject>();
  engine::GameObject* boss = w->CreateGameObject("Boss");
  auto* bossShake = boss->AddComponent<ShakeOneObject>();
  w.Step();

  GameSettings::SetOn(GameSettings::kShake, false);
  const Vector3 rest = camera->transform().position();
  cameraShake->ShakeObjectNotRotaionWithMagnitude(0.5f, 0.3f);
  bossShake->ShakeObjectNotRotaionWithMagnitude(0.5f, 0.3f);
  EXPECT_FALSE(cameraShake->shaking);
  EXPECT_TRUE(bossShake->shaking);
  for (int i = 0; i < 10; ++i) {
    w.Step();
    EXPECT_EQ(camera->transform().position(), rest);
  }

  GameSettings::SetOn(GameSettings::kShake, true);
  cameraShake->ShakeObjectNotRotaionWithMagnitude(0.5f, 0.3f);
  EXPECT_TRUE(cameraShake->shaking);
}

}  // namespace
}  // namespace quillbox
