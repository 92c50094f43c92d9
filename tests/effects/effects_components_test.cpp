// The fireworks emitter, the homing mover, the self-destroying effect and the decorative motions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "audio/audio_helper.h"
#include "audio/sound_manager.h"
#include "effects/move_to_use_lerp.h"
#include "effects/random_color.h"
#include "effects/random_effect_star.h"
#include "effects/rotate.h"
#include "effects/rotation_component.h"
#include "effects/stop_effect_after_time.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/template_asset.h"
#include "engine/platform/preferences.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui_test_scene.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using testing_support::HeadlessWorld;

// Sets up a burst emitter over a small rectangle, with a bare named object as its star. The
// emitter stays inactive so that each test can finish the setup and decide when the bursts begin.
class Fireworks : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes burst sizes, places and pauses the same on each run. The sound manager is
    // a shared instance that outlives a test, so it is cleared both here and in TearDown.
    engine::Random::InitState(21);
    SoundManager::SetInstance(nullptr);
    area = w->CreateGameObject("randomRange")->AddComponent<engine::RectTransform>();
    // A size of 4 by 2 around (10, 5) covers x from 8 to 12 and y from 4 to 6, the limits the
    // first test checks.
    area->SetSizeDelta({4, 2});
    area->transform().SetPosition({10, 5, 0});
    emitterObject = w->CreateGameObject("effectFirework");
    // Switched off before the component is added, so the emitter cannot start before its range and
    // template are set.
    emitterObject->SetActive(false);
    emitter = emitterObject->AddComponent<RandomEffectStar>();
    emitter->randomRange = area;
    emitter->templateStarEffect =
        engine::Prefab("Star", engine::TemplateAsset::FromText(R"({"name": "StarBurst"})", "StarBurst"));
  }
  void TearDown() override { SoundManager::SetInstance(nullptr); }

  std::vector<GameObject*> Stars() {
    std::vector<GameObject*> out;
    for (GameObject* g : w->AllObjects())
      if (g->name() == "StarBurst") out.push_back(g);
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the data folder and the log
  // capture are there before the world and are still there while it is torn down.
  testing_support::TempDataDir data;
  engine::Debug::Capture log;  // bursts without a sound manager complain of its absence
  HeadlessWorld w{0.02f};
  engine::RectTransform* area = nullptr;
  GameObject* emitterObject = nullptr;
  RandomEffectStar* emitter = nullptr;
};

// Runs 3000 frames of 0.02 s, a minute of game time, and notes the frame in which each star
// appears. The gaps between those frames then show where one burst ends and the next begins.
TEST_F(Fireworks, BurstsOfOneToThreeStarsInsideTheRangeWithPausesBetween) {
  emitterObject->SetActive(true);
  std::vector<int> frames;  // the frame each star was first seen
  for (int frame = 0; frame < 3000; ++frame) {
    for (GameObject* star : Stars()) {
      frames.push_back(frame);
      const Vector3 p = star->transform().position();
      EXPECT_GE(p.x, 8.0f);
      EXPECT_LE(p.x, 12.0f);
      EXPECT_GE(p.y, 4.0f);
      EXPECT_LE(p.y, 6.0f);
      EXPECT_EQ(p.z, 0.0f);
      EXPECT_EQ(star->transform().parent(), &area->transform()) << "drawn with the interface it is over";
      // Renaming takes the star out of what Stars() finds, so it is counted once, in the frame it
      // was first seen.
      star->SetName("SeenStar");
    }
    w.Step();
  }
  // Stars of one burst come 0.1 s apart; bursts are at least 2 s apart.
  std::sort(frames.begin(), frames.end());
  std::set<int> sizes;
  int burst = 1;
  // At 0.02 s a frame, 0.1 s is 5 frames and 2 s is 100. A gap of up to 6 frames, one spare for
  // rounding, therefore belongs to the same burst. The loop runs one past the end so that the last
  // burst is recorded too.
  for (size_t i = 1; i <= frames.size(); ++i) {
    if (i < frames.size() && frames[i] - frames[i - 1] <= 6) {
      ++burst;
      continue;
    }
    if (i < frames.size()) EXPECT_GE(frames[i] - frames[i - 1], 100) << "a pause of 2 to 4 s";
    sizes.insert(burst);
    burst = 1;
  }
  EXPECT_EQ(sizes, (std::set<int>{1, 2, 3}));
}

TEST_F(Fireworks, EachStarGoesAfterSixSecondsWithAFireworkSound) {
  GameObject* manager = w->Instantiate(*engine::Resources::Require<engine::TemplateAsset>("prefabs/SoundManager"));
  ASSERT_NE(manager, nullptr);
  engine::PlayerPrefs::SetInt("sound_on", 1);
  emitterObject->SetActive(true);
  w.Step();
  ASSERT_FALSE(Stars().empty());
  // The reference turns false once its object is destroyed, so it can be tested after the star is
  // gone, where a plain pointer could not.
  Ref<GameObject> first(Stars().front());
  bool firework = false;
  for (const auto& [name, clip] : AudioHelper::playingClips()) firework |= name.rfind("firework", 0) == 0;
  EXPECT_TRUE(firework);
  // The first step and these 5.9 s stay under the six seconds; the 0.2 s that follow pass them.
  w.StepSeconds(5.9f);
  EXPECT_TRUE(first);
  w.StepSeconds(0.2f);
  EXPECT_FALSE(first);
}

TEST_F(Fireworks, NoBurstsWhileTheEmitterIsInactive) {
  emitterObject->SetActive(true);
  w.StepSeconds(0.5f);
  emitterObject->SetActive(false);
  const size_t before = Stars().size();
  // Ten seconds outlast both the stars' six-second life and the longest pause of 4 s, so an
  // emitter that kept running would have made new stars by now.
  w.StepSeconds(10.0f);
  EXPECT_LE(Stars().size(), before);
  EXPECT_TRUE(Stars().empty()) << "the earlier stars are gone after 6 s, and no new ones came";
}

TEST_F(Fireworks, TheGamesStarsAreInterfaceImagesInsideThePopup) {
  // A winner's popup: its dimmed background, then the fireworks rectangle inside it.
  ui_test::ScreenSize screen{1280, 720};
  GameObject* canvas = ui_test::MakeCanvas(w.world());
  engine::RectTransform* popup = ui_test::MakeRect(w.world(), canvas, "popup", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  engine::RectTransform* range =
      ui_test::MakeRect(w.world(), &popup->gameObject(), "fireworks", {0, 0}, {1, 1}, {-200, -200}, {0, 0}, false);
  // Replaces the fixture's range and template while the emitter is still inactive, so the first
  // burst already uses the game's own star.
  emitter->randomRange = range;
  emitter->templateStarEffect = engine::Prefab::Load("prefabs/FireworkStar");
  // One step lets the layout settle before the corners are read. As used below, corner 0 is the
  // lower left, 1 the upper left and 3 the lower right.
  w.Step();
  const auto corners = range->worldCorners();
  emitterObject->SetActive(true);
  for (int frame = 0; frame < 5; ++frame) w.Step();  // layout runs over the new stars
  std::vector<GameObject*> stars;
  for (GameObject* g : w->AllObjects())
    if (g->name() == "firework_star") stars.push_back(g);
  ASSERT_FALSE(stars.empty());
  for (GameObject* star : stars) {
    EXPECT_EQ(star->transform().parent(), &range->transform());
    EXPECT_EQ(star->GetComponent<engine::Renderer>(), nullptr) << "a world sprite is drawn under every canvas";
    ASSERT_NE(star->GetComponent<engine::Image>(), nullptr);
    EXPECT_FALSE(star->GetComponent<engine::Image>()->raycastTarget) << "the popup's buttons stay pressable";
    const Vector3 p = star->transform().position();
    EXPECT_GE(p.x, corners[0].x);
    EXPECT_LE(p.x, corners[3].x);
    EXPECT_GE(p.y, corners[0].y);
    EXPECT_LE(p.y, corners[1].y);
  }
}

// The target at (3, 4) is 5 units away, so a speed of 5 takes one second: after 0.5 s the mover is
// at (1.5, 2), turned to about 53 degrees. At 1.1 s it has arrived, and further steps must not
// call back again.
TEST(MoveToUseLerp, HomesInAtItsSpeedFacingTheTargetAndReportsOnce) {
  HeadlessWorld w;
  GameObject* target = w->CreateGameObject("hud");
  target->transform().SetPosition({3, 4, 0});
  auto* mover = w->CreateGameObject("star")->AddComponent<MoveToUseLerp>();
  int arrived = 0;
  mover->StartMove(&target->transform(), 5.0f, engine::Callback<>::Unguarded([&arrived] { ++arrived; }));
  EXPECT_TRUE(mover->canMove);
  w.StepSeconds(0.5f);
  const Vector3 half = mover->transform().position();
  EXPECT_NEAR(half.x, 1.5f, 1e-3f);
  EXPECT_NEAR(half.y, 2.0f, 1e-3f);
  EXPECT_NEAR(mover->transform().rotation().AngleZDegrees(), std::atan2(4.0f, 3.0f) * engine::kRad2Deg, 1e-3f);
  EXPECT_EQ(arrived, 0);
  w.StepSeconds(0.6f);
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(mover->canMove);
  // Arriving means coming within ARRIVE_DISTANCE, so the position is checked against that distance
  // and not for equality.
  EXPECT_LT(Vector3::Distance(mover->transform().position(), Vector3(3, 4, 0)), MoveToUseLerp::ARRIVE_DISTANCE);
  w.Step(5);
  EXPECT_EQ(arrived, 1);
}

TEST(MoveToUseLerp, FollowsAMovingTargetAndStopsQuietlyWhenItGoes) {
  HeadlessWorld w;
  GameObject* target = w->CreateGameObject("boss");
  target->transform().SetPosition({10, 0, 0});
  auto* mover = w->CreateGameObject("weapon")->AddComponent<MoveToUseLerp>();
  int arrived = 0;
  mover->StartMove(&target->transform(), 1.0f, engine::Callback<>::Unguarded([&arrived] { ++arrived; }));
  w.Step(10);
  target->transform().SetPosition({0, -10, 0});
  w.Step();
  EXPECT_LT(mover->transform().position().y, 0.0f) << "towards where the target is now";
  // A target that disappears is not an arrival: the mover stops where it is and the callback is
  // not made. The steps after this let the destruction take effect before the resting position is
  // read.
  w->Destroy(target);
  w.Step(3);
  const Vector3 stopped = mover->transform().position();
  w.Step(3);
  EXPECT_EQ(mover->transform().position(), stopped);
  EXPECT_FALSE(mover->canMove);
  EXPECT_EQ(arrived, 0);
}

TEST(StopEffectAfterTime, DestroysItsObjectAfterItsTime) {
  HeadlessWorld w;
  GameObject* effect = w->CreateGameObject("explosion");
  effect->AddComponent<StopEffectAfterTime>()->timeToDie = 0.5f;
  Ref<GameObject> ref(effect);
  w.StepSeconds(0.44f);
  EXPECT_TRUE(ref);
  w.StepSeconds(0.1f);
  EXPECT_FALSE(ref);
}

TEST(Rotate, SpinsAHundredDegreesASecondAboutY) {
  HeadlessWorld w;
  GameObject* coin = w->CreateGameObject("coin");
  coin->transform().SetEulerAngles({0, 10, 0});
  coin->AddComponent<Rotate>();
  w.Step();
  w.StepSeconds(0.5f);
  // The single step and the half second make 0.52 s, so the angle is 10 + 52 = 62 degrees.
  EXPECT_NEAR(coin->transform().eulerAngles().y, 10 + 100 * 0.52f, 0.05f);
}

// A pass turns 180 degrees in 0.5 s, so 0.26 s gives about 94. At 0.76 s the second pass is
// equally far along; a turn that carried on would be near 270. One frame of 0.02 s is 7.2 degrees,
// which the tolerance of 8 just covers.
TEST(RotationComponent, TurnsHalfWayEveryHalfSecondFromTheStartAngle) {
  HeadlessWorld w;
  GameObject* spinner = w->CreateGameObject("spinner");
  spinner->AddComponent<RotationComponent>();
  w.StepSeconds(0.26f);
  EXPECT_NEAR(spinner->transform().localEulerAngles().z, 90, 8.0f);
  w.StepSeconds(0.5f);
  EXPECT_NEAR(spinner->transform().localEulerAngles().z, 90, 8.0f) << "each pass starts again";
}

TEST(RandomColor, EveryImageGetsItsOwnDraw) {
  HeadlessWorld w;
  engine::Random::InitState(9);
  GameObject* panel = w->CreateGameObject("panel");
  std::vector<engine::Image*> images{panel->AddComponent<engine::Image>()};
  for (int i = 0; i < 3; ++i)
    images.push_back(w->CreateGameObject("icon", &panel->transform())->AddComponent<engine::Image>());
  panel->AddComponent<RandomColor>();
  w.Step();
  std::set<std::uint32_t> colours;
  for (engine::Image* image : images) {
    const engine::Color32 c = engine::Color32::From(image->color);
    EXPECT_EQ(c.a, 255);
    // Red, green and blue are packed into one number so that the set can tell colours apart. It
    // reaches the size of the image list only if no two images share a colour.
    colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
  }
  EXPECT_EQ(colours.size(), images.size());
}

}  // namespace
}  // namespace quillbox
