// The shipped character in play: running, jumping, the held and the second jump, Hold, springs,
// walls, pausing and both ways of dying.

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/platform/preferences.h"
#include "engine/render/sprite_renderer.h"
#include "level_objects/auto_fit_wall.h"
#include "player/player_change_layer_mask.h"
#include "player/player_sound_jump.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using quillbox::Item;
using quillbox::TypeCharacter;
using quillbox::TypeItem;

// Plays the shipped character frame by frame in a headless world: a test sets input, steps, and
// then compares speed, height, state and animation with the controller's own constants. Input
// takes effect in a step, so a value read before the next step still belongs to the old frame.
// Parameterised suites repeat the jump heights at two frame rates, Hold with both of its inputs,
// and wall contact in different states. Deaths and eaten items are read from the fixture's
// reports, and the fixture's player reference turns false once the character is gone.
constexpr float kTolerance = 1e-3f;

class PlayerControllerTest : public PlayerTest {
 protected:
  // At the default 0.02 seconds, 50 steps make one second; the frame counts in the tests below are
  // chosen for that rate.
  explicit PlayerControllerTest(float dt = 0.02f) : PlayerTest(dt) {}
  // Highest rise of the feet above where they were, over `frames` frames.
  float RiseOver(int frames) {
    const float start = Feet();
    // Starting from the current height keeps the result at 0 or above, even if the character only
    // falls.
    float peak = start;
    for (int i = 0; i < frames; ++i) {
      w.Step();
      peak = std::max(peak, Feet());
    }
    return peak - start;
  }
  // Jumps from the ground and steps on until the character falls (vertical speed below 0).
  void JumpAndWaitForFall() {
    Tap("Jump");
    // The cap of 200 frames, 4 seconds at the default rate, stops a character that never falls
    // from hanging the test.
    for (int i = 0; i < 200 && Body().velocity().y >= 0; ++i) w.Step();
    // A failed ASSERT in a helper leaves only the helper, so the calling test still runs on, with
    // the failure recorded.
    ASSERT_LT(Body().velocity().y, 0);
  }
};

TEST_F(PlayerControllerTest, RunsRightOnTheGroundFromTheStart) {
  PlayerController* p = SpawnOnGround();
  const float x0 = Pos().x;
  w.Step(50);  // one second
  EXPECT_TRUE(p->isGround());
  EXPECT_NEAR(Feet(), kGroundTop, 0.02f);
  EXPECT_NEAR(Body().velocity().x, PlayerController::MOVE_INPUT * p->speed, kTolerance);
  // The speed is constant, so the distance covered in one second equals it: 4.5 units.
  EXPECT_NEAR(Pos().x - x0, 4.5f, 0.1f);
  EXPECT_EQ(p->CurrentTypeCharacter(), TypeCharacter::Run);
  EXPECT_FALSE(p->IsFlipToLeft());
  EXPECT_EQ(p->anim()->GetCurrentAnimatorStateInfo().name, "Run");
}

TEST_F(PlayerControllerTest, ACharacterNotYetAllowedToMoveIgnoresInputAndFallingOut) {
  Ground();
  PlayerController* standing = Spawn({0, kGroundTop, 0}, false);
  w.Step(5);
  const Vector3 before = standing->transform().position();
  Press("Jump");
  // The key A is one of the two Hold inputs. Together with the held Jump it would freeze or lift a
  // character that is allowed to move.
  KeyDown(SDLK_a);
  w.Step(30);
  EXPECT_NEAR(standing->transform().position().x, before.x, kTolerance);
  EXPECT_NEAR(standing->transform().position().y, before.y, 0.02f);
  // Hold works by making the body kinematic, so a dynamic body shows that the key was ignored.
  EXPECT_FALSE(standing->rb()->isKinematic());
  EXPECT_EQ(standing->CurrentTypeCharacter(), TypeCharacter::Idle);

  // Far below the fall-out height, yet not removed and not reported.
  PlayerController* below = Spawn({50, -25, 0}, false);
  w.Step(20);
  // Still present after 20 frames. A character that may move is removed once it has fallen far
  // enough, as the last test shows.
  EXPECT_TRUE(player);
  EXPECT_FALSE(below->gameObject().destroyRequested());
  EXPECT_EQ(reports.deaths, 0);
}

TEST_F(PlayerControllerTest, AGroundJumpKeepsItsSpeedForJumTimeWhileHeld) {
  PlayerController* p = SpawnOnGround();
  Press("Jump");
  int boosted = 0;
  float after = 0;
  for (int i = 0; i < 40; ++i) {
    w.Step();
    const float vy = Body().velocity().y;
    // While the boost lasts, the controller keeps the vertical speed at jumpForce against gravity.
    // The first frame with another speed marks its end.
    if (std::fabs(vy - p->jumpForce) < kTolerance) {
      ++boosted;
    } else {
      after = vy;
      break;
    }
  }
  const float boostSeconds = static_cast<float>(boosted) * w.dt();
  EXPECT_GE(boostSeconds, p->jumTime - 1e-4f);
  // The boost can end only on a frame, so it may last up to one frame longer than jumTime; the
  // small extra covers rounding.
  EXPECT_LE(boostSeconds, p->jumTime + w.dt() + 1e-4f);
  EXPECT_LT(after, p->jumpForce);  // gravity has taken over
  // Gravity takes about 29.43 * 0.02 = 0.59 of speed per frame, so the first frame after the boost
  // may be at most two frames' worth, about 1.18, below jumpForce. A larger drop would mean the
  // jump was cut off.
  EXPECT_GT(after, p->jumpForce - 2 * 29.43f * w.dt());
  // The button stays down the whole time, so this also shows that holding it does not use up the
  // second jump.
  EXPECT_FALSE(p->doubleJump());  // the press was the ground jump only
  EXPECT_FALSE(p->isJumping());
}

// At the physics rate and at a phone's display rate.
class JumpHeightTest : public PlayerControllerTest, public ::testing::WithParamInterface<float> {
 protected:
  // The frame time has to reach the base constructor; GoogleTest makes the parameter available
  // before the fixture is constructed.
  JumpHeightTest() : PlayerControllerTest(GetParam()) {}
};

TEST_P(JumpHeightTest, AHeldJumpRisesClearlyHigherThanATap) {
  SpawnOnGround();
  // Rounded instead of truncated: 1 / dt may come out just below 50 or 60 in floating point, and a
  // cast alone would lose a frame.
  const int second = static_cast<int>(std::lround(1.0f / w.dt()));
  Tap("Jump");
  const float tap = RiseOver(second);
  // The next height is measured from where the feet are, so the character must be back on the
  // ground first.
  ASSERT_TRUE(StepUntilLanded());
  Press("Jump");
  const float held = RiseOver(second);
  ASSERT_TRUE(StepUntilLanded());
  Release("Jump");
  w.Step();
  // Held to near its top, then the second jump held as well.
  const float ground = Feet();
  // Holds for half a second, 25 or 30 frames, so that the second jump starts near the top of the
  // first.
  Tap("Jump", second / 2);
  Press("Jump");
  const float start = Feet();
  // RiseOver counts from the feet at the second press, so that height is added back and the ground
  // taken off. With the feet 3.4 above the ground and a further rise of 3.6, the result is 7.0.
  const float both = start + RiseOver(second) - ground;
  Release("Jump");
  ASSERT_TRUE(StepUntilLanded());

  // The levels are laid out for these heights.
  EXPECT_NEAR(tap, 1.5f, 0.25f);
  EXPECT_NEAR(held, 3.5f, 0.3f);
  // Keeps the two kinds of press distinct even if both heights drift within their tolerances.
  EXPECT_GT(held, 2 * tap);
  EXPECT_NEAR(both, 7.0f, 0.6f);
}

// Named by index, because a frame time written out has a decimal point, which GoogleTest does not
// allow in test names.
INSTANTIATE_TEST_SUITE_P(FrameRates, JumpHeightTest, ::testing::Values(0.02f, 1.0f / 60.0f), [](const auto& info) {
  return info.index == 0 ? std::string("Physics") : std::string("Display60");
});

TEST_F(PlayerControllerTest, OneSecondJumpInTheAirThenNoMoreUntilLanding) {
  PlayerController* p = SpawnOnGround();
  JumpAndWaitForFall();
  const float fallingAt = Body().velocity().y;

  Press("Jump");
  w.Step();
  // The second jump sets the vertical speed rather than adding to it. Added to a falling speed, it
  // would stay below jumpForce.
  EXPECT_NEAR(Body().velocity().y, p->jumpForce, kTolerance);
  EXPECT_TRUE(p->doubleJump());
  EXPECT_GT(fallingAt, -p->jumpForce);
  Release("Jump");
  w.Step(15);
  const float beforeThird = Body().velocity().y;
  // Makes sure the second jump's boost is over; otherwise a third jump that set jumpForce again
  // could not be told from it.
  ASSERT_LT(beforeThird, p->jumpForce - 1);

  Press("Jump");
  w.Step();
  EXPECT_LT(Body().velocity().y, beforeThird);  // only gravity acted
  Release("Jump");

  // Landing gives the second jump back.
  ASSERT_TRUE(StepUntilLanded());
  EXPECT_FALSE(p->doubleJump());
  JumpAndWaitForFall();
  Press("Jump");
  w.Step();
  EXPECT_NEAR(Body().velocity().y, p->jumpForce, kTolerance);
}

TEST_F(PlayerControllerTest, TheSecondJumpTurnsASomersault) {
  PlayerController* p = SpawnOnGround();
  JumpAndWaitForFall();
  Tap("Jump");
  EXPECT_EQ(p->anim()->GetCurrentAnimatorStateInfo().name, PlayerController::ANIMATION_PLAYER_DOUBLE_JUMP);
  GameObject* body = p->transform().Find("Body") ? &p->transform().Find("Body")->gameObject() : nullptr;
  ASSERT_NE(body, nullptr);
  w.Step(5);
  const float midTurn = body->transform().localEulerAngles().z;
  // Accepts a turn in either direction: only an angle close to upright, within 10 degrees of 0 or
  // 360, fails.
  EXPECT_GT(midTurn, 10.0f);
  EXPECT_LT(midTurn, 350.0f);
  ASSERT_TRUE(StepUntilLanded());
  // Adding 360 before the remainder makes 0, 360 and -360 all count as upright, so the turn may
  // end on a full circle.
  EXPECT_NEAR(std::fmod(body->transform().localEulerAngles().z + 360.0f, 360.0f), 0, 0.01f);
  EXPECT_EQ(p->anim()->GetCurrentAnimatorStateInfo().name, "Run");
}

// Every new play object of a clip, by the clip's name.
class SoundCounter {
 public:
  explicit SoundCounter(engine::World& world) : world_(world) {}
  // Call it after each frame: it compares the play objects of this frame with those of the
  // previous call, so one that comes and goes between two calls is not counted.
  void Sample() {
    std::vector<engine::Ref<GameObject>> now;
    for (GameObject* g : world_.AllObjects()) {
      if (g->name() != "AudioPlayObject") continue;
      // Remembered before its clip is checked, so an object that has no clip when first seen is
      // not counted later either.
      now.emplace_back(g);
      bool known = false;
      for (const auto& r : seen_) known = known || r.Get() == g;
      if (known) continue;
      if (auto* source = g->GetComponent<engine::AudioSource>(); source && source->clip) ++plays[source->clip->name()];
    }
    // Replaces the list instead of extending it, so objects that are gone drop out.
    seen_ = std::move(now);
  }
  // Reading an absent name through [] gives 0, so a sound that never played compares as a plain
  // number.
  std::map<std::string, int> plays;

 private:
  engine::World& world_;
  std::vector<engine::Ref<GameObject>> seen_;
};

TEST_F(PlayerControllerTest, EachJumpPlaysOneSoundAndReleasingClearsBothGuards) {
  testing_support::TempDataDir dir;
  // Set before the sound manager is created, so that it starts with sound switched on.
  engine::PlayerPrefs::SetInt(quillbox::SoundManager::SOUND_ON_KEY, 1);
  w->Instantiate(*engine::Resources::Require<engine::TemplateAsset>("prefabs/SoundManager"));
  PlayerController* p = SpawnOnGround();
  auto* guards = p->GetComponent<quillbox::PlayerSoundJump>();
  ASSERT_NE(guards, nullptr);
  SoundCounter sounds(w.world());
  // Samples after each single step, because stepping several frames at once could miss a short
  // sound.
  auto stepAndCount = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      w.Step();
      sounds.Sample();
    }
  };

  Press("Jump");
  stepAndCount(10);  // held: one sound only
  EXPECT_TRUE(guards->isPlayJump1);
  EXPECT_EQ(sounds.plays["Jump1"], 1);
  Release("Jump");
  stepAndCount(1);
  EXPECT_FALSE(guards->isPlayJump1);
  EXPECT_FALSE(guards->isPlayJump2);

  // The character is still in the air after 11 frames, so this press is the second jump and sets
  // the second guard.
  Press("Jump");
  stepAndCount(10);
  EXPECT_TRUE(guards->isPlayJump2);
  EXPECT_EQ(sounds.plays["Jump2"], 1);  // the alternation's second sound
  Release("Jump");
  stepAndCount(1);
  EXPECT_FALSE(guards->isPlayJump1);
  EXPECT_FALSE(guards->isPlayJump2);
  // Also covers the release frames: letting go of the button adds no sound.
  EXPECT_EQ(sounds.plays["Jump1"] + sounds.plays["Jump2"], 2);
}

struct HoldCase {
  const char* name;
  bool key;  // the key A, else the on-screen button
};
// Lets GoogleTest print the case by name in its output; without it the struct would appear as raw
// bytes.
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class HoldTest : public PlayerControllerTest, public ::testing::WithParamInterface<HoldCase> {
 protected:
  // Both inputs go through the same tests, so the key and the on-screen button have to behave
  // alike.
  void HoldDown() { GetParam().key ? KeyDown(SDLK_a) : Press("Hold"); }
  void HoldUp() { GetParam().key ? KeyUp(SDLK_a) : Release("Hold"); }
};

TEST_P(HoldTest, HoldFreezesInMidAirUntilReleased) {
  PlayerController* p = SpawnOnGround();
  Press("Jump");
  w.Step(8);
  Release("Jump");
  w.Step(2);
  HoldDown();
  w.Step();
  // Taken one frame after Hold goes down, because the freeze takes effect in that step.
  const Vector3 frozen = Pos();
  EXPECT_TRUE(Body().isKinematic());
  EXPECT_NEAR(Body().velocity().x, 0, kTolerance);
  EXPECT_NEAR(Body().velocity().y, 0, kTolerance);
  EXPECT_GT(frozen.y, kGroundTop + 1);

  Tap("Jump");  // ignored while held
  w.Step(60);
  EXPECT_NEAR(Pos().x, frozen.x, 1e-4f);
  EXPECT_NEAR(Pos().y, frozen.y, 1e-4f);
  // The tap during Hold must not use up the second jump either.
  EXPECT_FALSE(p->doubleJump());

  HoldUp();
  w.Step();
  EXPECT_FALSE(Body().isKinematic());
  w.Step(5);
  EXPECT_LT(Pos().y, frozen.y);         // falls again
  EXPECT_GT(Pos().x, frozen.x + 0.2f);  // and runs on
}

TEST_P(HoldTest, HoldOnTheGroundStandsStill) {
  PlayerController* p = SpawnOnGround();
  HoldDown();
  // Gives the character time to come to a stop before its place is noted.
  w.Step(20);
  const Vector3 held = Pos();
  w.Step(20);
  EXPECT_NEAR(Pos().x, held.x, 1e-4f);
  EXPECT_EQ(p->anim()->GetCurrentAnimatorStateInfo().name, "Idle");
  HoldUp();
  w.Step(10);
  EXPECT_GT(Pos().x, held.x + 0.3f);
}

TEST_P(HoldTest, DyingWhileHeldDropsToTheGround) {
  PlayerController* p = SpawnOnGround();
  Press("Jump");
  w.Step(8);
  HoldDown();
  w.Step(5);
  ASSERT_GT(Feet(), kGroundTop + 1);
  // Hold is never released in this test, so dying itself has to make the body dynamic again, or it
  // would hang in the air.
  p->PlayerDie(false);
  // One second is enough to fall and still well before the removal that ends the dying sequence.
  w.StepSeconds(1.0f);
  EXPECT_NEAR(Feet(), kGroundTop, 0.05f);
  EXPECT_FALSE(Body().isKinematic());
}

INSTANTIATE_TEST_SUITE_P(Sources, HoldTest, ::testing::Values(HoldCase{"Button", false}, HoldCase{"KeyA", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControllerTest, ASpringThrowsHighAndLeavesTheSecondJumpUsed) {
  PlayerController* p = SpawnOnGround();
  JumpAndWaitForFall();
  Tap("Jump");  // second jump used
  ASSERT_TRUE(p->doubleJump());
  w.Step(3);

  const Item spring{TypeItem::Spring, 0, 0, 0};
  // Hands the item over directly, with no spring in the world, so the speeds can be read before a
  // frame changes them.
  p->PlayerCollisionItem(spring);
  EXPECT_NEAR(Body().velocity().y, p->jumpForce * PlayerController::SPRING_FACTOR, kTolerance);
  // The throw stops the horizontal run for a moment; the next step restores it.
  EXPECT_NEAR(Body().velocity().x, 0, kTolerance);
  ASSERT_EQ(reports.eaten.size(), 1u);
  EXPECT_EQ(reports.eaten[0], spring);
  w.Step();
  EXPECT_NEAR(Body().velocity().x, PlayerController::MOVE_INPUT * p->speed, kTolerance);  // runs on
  // The throw does not give the second jump back, so the tap below must have no effect.
  EXPECT_TRUE(p->doubleJump());

  w.Step(10);
  const float vy = Body().velocity().y;
  Tap("Jump");
  EXPECT_LT(Body().velocity().y, vy);  // no jump left

  // A star is handed on and changes nothing of the jump.
  const Item star{TypeItem::Star, 5, 0, 1};
  const float before = Body().velocity().y;
  p->PlayerCollisionItem(star);
  // Compared exactly, because no frame has run and nothing may have touched the speed.
  EXPECT_EQ(Body().velocity().y, before);
  EXPECT_EQ(reports.eaten.back(), star);
}

TEST_F(PlayerControllerTest, ARightWallTurnsTheRunningCharacterLeft) {
  PlayerController* p = SpawnOnGround();
  // One unit wide and centred 3 ahead, so its near face is 2.5 units from the character's centre.
  GameObject* wall = Block("Wall", Pos().x + 3, 2, {1, 10}, "Wall");
  auto* fit = wall->AddComponent<quillbox::AutoFitWall>();
  // Keeps the wall where the test put it; isLeft then marks it as a right wall, which sends the
  // character left.
  fit->isAutoFit = false;
  fit->isLeft = false;
  // In 1.2 seconds at 4.5 units per second the character covers about 5.4 units, enough to reach
  // the wall and run back from it.
  w.Step(60);
  EXPECT_EQ(p->moveInput(), -PlayerController::MOVE_INPUT);
  EXPECT_TRUE(p->IsFlipToLeft());
  EXPECT_NEAR(p->transform().right().x, -1, 1e-4f);  // turned about the vertical axis
  EXPECT_NEAR(Body().velocity().x, -PlayerController::MOVE_INPUT * p->speed, kTolerance);
  EXPECT_LT(Pos().x, wall->transform().position().x - 1);
}

struct WallCase {
  const char* name;
  TypeCharacter state;
  bool isLeft;
  float moveInput;  // after the contact, from +0.5 before it
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class WallStateTest : public PlayerControllerTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallStateTest, AWallContactTurnsOnlyAMovingCharacter) {
  Ground();
  PlayerController* p = Spawn();
  w.Step(3);
  // The state is forced and the contact follows with no frame between, so the controller cannot
  // replace the state with its own.
  p->SetCurrentTypeCharacter(GetParam().state);
  const float vy = Body().velocity().y;
  p->RebackFlip(GetParam().isLeft);
  EXPECT_EQ(p->moveInput(), GetParam().moveInput);
  // Only a jumping character gets a vertical bounce. In the other states the vertical speed must
  // stay exactly as it was.
  if (GetParam().state == TypeCharacter::Jump)
    EXPECT_NEAR(Body().velocity().y, p->jumpForce * PlayerController::WALL_BOUNCE_FACTOR, kTolerance);
  else
    EXPECT_EQ(Body().velocity().y, vy);
}

INSTANTIATE_TEST_SUITE_P(States, WallStateTest,
                         ::testing::Values(WallCase{"IdleRight", TypeCharacter::Idle, false, 0.5f},
                                           WallCase{"IdleLeft", TypeCharacter::Idle, true, 0.5f},
                                           WallCase{"DeadRight", TypeCharacter::Dead, false, 0.5f},
                                           WallCase{"RunRight", TypeCharacter::Run, false, -0.5f},
                                           WallCase{"RunLeft", TypeCharacter::Run, true, 0.5f},
                                           WallCase{"JumpRight", TypeCharacter::Jump, false, -0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControllerTest, ResumeAfterRunningLeftRunsRight) {
  PlayerController* p = SpawnOnGround();
  // Stands in for a contact with a right wall, so the character is running left when it is paused.
  p->RebackFlip(false);
  w.Step(10);
  ASSERT_LT(Body().velocity().x, 0);

  p->PauseMove(false);
  EXPECT_FALSE(p->CanMove());
  EXPECT_FALSE(p->anim()->GetBool(PlayerController::ANIMATION_PLAYER_ISRUNNING));
  // Lets the character settle before its place is noted; the next ten frames then have to keep it
  // there.
  w.Step(10);
  const float pausedAt = Pos().x;
  w.Step(10);
  EXPECT_NEAR(Pos().x, pausedAt, kTolerance);

  // Resuming starts a fresh run to the right and does not continue in the direction held before
  // the pause.
  p->ResumeMove();
  w.Step(5);
  EXPECT_TRUE(p->CanMove());
  EXPECT_FALSE(p->IsFlipToLeft());
  EXPECT_NEAR(Body().velocity().x, PlayerController::MOVE_INPUT * p->speed, kTolerance);
  EXPECT_GT(Pos().x, pausedAt);
}

TEST_F(PlayerControllerTest, AKinematicPauseHangsInTheAirUntilResumed) {
  PlayerController* p = SpawnOnGround();
  Press("Jump");
  w.Step(10);
  Release("Jump");
  // True freezes the body as well, so the pause also holds it in mid-air; with false, as in the
  // test above, only the running stops.
  p->PauseMove(true);
  w.Step();
  const Vector3 hanging = Pos();
  w.Step(50);
  EXPECT_TRUE(Body().isKinematic());
  EXPECT_NEAR(Pos().y, hanging.y, 1e-4f);
  EXPECT_GT(hanging.y, kGroundTop + 1);
  p->ResumeMove();
  EXPECT_TRUE(StepUntilLanded());
}

TEST_F(PlayerControllerTest, TheDyingSequenceReportsOnceAndRemovesTheCharacterAfterTheFade) {
  PlayerController* p = SpawnOnGround();
  p->PlayerDie(false);
  p->PlayerDie(false);
  // Checked before a frame runs: the death is reported at the first call, not at the end of the
  // sequence, and the second call adds nothing.
  EXPECT_EQ(reports.deaths, 1);
  EXPECT_TRUE(p->IsDie());
  EXPECT_EQ(p->CurrentTypeCharacter(), TypeCharacter::Dead);
  const int dieLayer = engine::Layers::NameToLayer(quillbox::PlayerChangeLayerMask::LAYER_PLAYER_DIE);
  for (auto* collider : p->gameObject().GetComponentsInChildren<engine::Collider2D>(true))
    EXPECT_EQ(collider->gameObject().layer(), dieLayer);

  auto* frame = p->transform().Find("Body/Frame")->gameObject().GetComponent<engine::SpriteRenderer>();
  engine::Ref<engine::SpriteRenderer> sprite(frame);
  // The sequence is probed at three times. At 1.9 seconds the sprite is still fully opaque, at 2.5
  // it is partly faded, and at 3.5 the character is gone.
  w.StepSeconds(1.9f);
  ASSERT_TRUE(player);
  EXPECT_EQ(p->anim()->GetCurrentAnimatorStateInfo().name, "Dead");
  EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
  EXPECT_NEAR(Feet(), kGroundTop, 0.05f);  // lies on the ground, which it still touches
  EXPECT_NEAR(Body().velocity().x, 0, kTolerance);

  w.StepSeconds(0.6f);
  ASSERT_TRUE(player);
  EXPECT_LT(sprite->color.a, 0.9f);
  EXPECT_GT(sprite->color.a, 0.0f);
  // Neither form of dying may report again while the fade is running.
  p->PlayerDie(false);
  p->PlayerDie(true);
  EXPECT_EQ(reports.deaths, 1);

  w.StepSeconds(1.0f);
  EXPECT_FALSE(player);
}

TEST_F(PlayerControllerTest, ImmediateDeathReportsAndRemovesAtTheEndOfTheFrame) {
  PlayerController* p = SpawnOnGround();
  p->PlayerDie(true);
  EXPECT_EQ(reports.deaths, 1);
  // The immediate path does not set the dying flag, so the second call below has to be stopped by
  // the pending removal instead.
  EXPECT_FALSE(p->IsDie());
  EXPECT_TRUE(player);
  p->PlayerDie(false);  // the object is going: nothing more to report
  EXPECT_EQ(reports.deaths, 1);
  w.Step();
  EXPECT_FALSE(player);
}

TEST_F(PlayerControllerTest, FallingBelowTheWorldRemovesTheCharacter) {
  Spawn({0, -18, 0});
  // Free fall at 29.43 units per second squared covers about 1.3 units in 0.3 seconds, down to
  // about -19.3, which is still inside the world. The following second carries it far below.
  w.StepSeconds(0.3f);
  EXPECT_TRUE(player);
  w.StepSeconds(1.0f);
  EXPECT_FALSE(player);
  EXPECT_EQ(reports.deaths, 1);
}

}  // namespace
}  // namespace player_test
