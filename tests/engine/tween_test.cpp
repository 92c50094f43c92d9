// Tweens: curves, loops, callbacks, per-object control, time scale and object lifetime.

#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "support/headless_world.h"

namespace {

using engine::Callback;
using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Vector3;
using testing_support::HeadlessWorld;

// Frames of 1/16 s add up exactly, so leg ends fall on known frames.
constexpr float kDt = 1.0f / 16.0f;

// Reads local x. The objects it is given have no parent, so this equals world x and also serves
// the tests that use MoveX.
float X(GameObject* g) { return g->transform().localPosition().x; }

// The standard closed forms, written out independently of the engine's curves.
double OutBack(double x) {
  // c3 being c1 + 1 makes the curve start at 0, since 1 - c3 + c1 = 0. At 0.5 it gives 1 -
  // 0.3376975 + 0.425395 = 1.0876975, already past the target.
  const double c1 = 1.70158, c3 = c1 + 1;
  return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2);
}
// The mirror image of OutBack, 1 - OutBack(1 - x), so it dips below 0 by as much as the other
// overshoots 1.
double InBack(double x) {
  const double c1 = 1.70158, c3 = c1 + 1;
  return c3 * x * x * x - c1 * x * x;
}
double OutCirc(double x) { return std::sqrt(1 - std::pow(x - 1, 2)); }
// The two halves meet at 0.5: 16 / 32 from the left and 1 - 1 / 2 from the right.
double InOutQuint(double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }
double OutBounce(double x) {
  const double n1 = 7.5625, d1 = 2.75;
  if (x < 1 / d1) return n1 * x * x;
  // A parabola that opens upwards, so `top` is its lowest value, reached at u = 0. For x = 0.5, u
  // is 0.5 - 1.5 / 2.75 = -0.04545, and the result is 0.015625 + 0.75 = 0.765625.
  auto arc = [n1](double u, double top) { return n1 * u * u + top; };
  if (x < 2 / d1) return arc(x - 1.5 / d1, 0.75);
  if (x < 2.5 / d1) return arc(x - 2.25 / d1, 0.9375);
  return arc(x - 2.625 / d1, 0.984375);
}

TEST(TweenEase, EachCurveMatchesItsClosedForm) {
  struct Case {
    Ease ease;
    double (*closedForm)(double);
    double atHalf;  // the midpoint, written out
  };
  const Case cases[] = {
      {Ease::Linear, [](double x) { return x; }, 0.5},
      {Ease::OutBack, OutBack, 1.0876975},
      {Ease::InBack, InBack, -0.0876975},
      {Ease::OutCirc, OutCirc, 0.8660254},
      {Ease::InOutQuint, InOutQuint, 0.5},
      {Ease::OutBounce, OutBounce, 0.765625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // Compared with a literal as well as with the closed form, so a slip in a helper above can't
    // hide the same slip in the engine.
    EXPECT_NEAR(engine::EaseValue(c.ease, 0.5f), c.atHalf, 1e-5);
    // Quarter points tell curves apart that share a midpoint (in-out-quint and linear).
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
      EXPECT_NEAR(engine::EaseValue(c.ease, static_cast<float>(t)), c.closedForm(t), 1e-5) << "at " << t;
  }
}

// One second is 16 frames of 1/16 s. The setter runs once in each of them and gets no extra call
// with the start value, hence 16 values, the last being exactly 10.
TEST(Tween, EasedValueTweenFollowsItsCurveAndEndsOnTheTarget) {
  HeadlessWorld w(kDt);
  std::vector<float> seen;
  int completed = 0;
  Tween::Value(0, 10, 1.0f, Callback<float>::Unguarded([&](float v) { seen.push_back(v); }))
      .SetEase(Ease::InBack)
      .OnComplete(Callback<>::Unguarded([&] { ++completed; }));
  w.Step(8);
  EXPECT_NEAR(seen.back(), 10 * InBack(0.5), 1e-4) << "in-back dips below the start half-way";
  w.Step(8);
  EXPECT_FLOAT_EQ(seen.back(), 10.0f);
  EXPECT_EQ(completed, 1);
  w.Step(4);
  EXPECT_EQ(seen.size(), 16u) << "nothing after the end";
}

TEST(Tween, MovesEveryKindOfProperty) {
  HeadlessWorld w(kDt);
  GameObject* parent = w->CreateGameObject("Parent");
  // The parent stands away from the origin so that world and local positions differ. The child's
  // world target (12, 4, 0) must end as local (2, 4, 0), while the lift's local y must ignore the
  // parent.
  parent->transform().SetPosition({10, 0, 0});
  GameObject* child = w->CreateGameObject("Child", &parent->transform());
  GameObject* lift = w->CreateGameObject("Lift", &parent->transform());
  lift->transform().SetLocalPosition({1, 0, 0});
  GameObject* spinner = w->CreateGameObject("Spinner");
  GameObject* grower = w->CreateGameObject("Grower");
  grower->transform().SetLocalScale({0, 0, 0});
  engine::Color tint;

  Tween::Move(child, {12, 4, 0}, 1.0f);       // world position
  Tween::MoveLocalY(lift, 6, 1.0f);           // one local axis, x untouched
  Tween::RotateZ(spinner, -1440 - 30, 1.0f);  // four turns and a bit, not the short way
  Tween::Scale(grower, {1, 1, 1}, 1.0f);
  Tween::Value(engine::Color::black(), engine::Color(1, 0.5f, 0, 0), 1.0f,
               Callback<engine::Color>::Unguarded([&](engine::Color c) { tint = c; }));
  w.Step(8);
  // The angle reads back within one turn: half of -1470 is -735, and adding 1080 gives 345. The
  // end, -1470 + 1800, gives 330. A tween taking the short way would also end at 330, so only the
  // half-way check tells them apart.
  EXPECT_NEAR(spinner->transform().localEulerAngles().z, 345, 1e-2) << "half-way is -735 degrees";
  w.Step(8);
  EXPECT_NEAR(child->transform().position().x, 12, 1e-4);
  EXPECT_NEAR(child->transform().position().y, 4, 1e-4);
  EXPECT_EQ(child->transform().localPosition(), Vector3(2, 4, 0));
  EXPECT_EQ(lift->transform().localPosition(), Vector3(1, 6, 0));
  EXPECT_NEAR(spinner->transform().localEulerAngles().z, 330, 1e-2);
  EXPECT_EQ(grower->transform().localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(tint, engine::Color(1, 0.5f, 0, 0));
}

// The duration is that of one leg, so a round trip takes 32 frames: 4 is reached at frame 16, 3 at
// frame 20 and 0 at frame 32.
TEST(Tween, PingPongOfOneRoundTripEndsWhereItStartedAndCompletesOnceAfterTheLastLeg) {
  HeadlessWorld w(kDt);
  GameObject* g = w->CreateGameObject("Mace");
  int legs = 0, completed = 0;
  Tween::MoveLocalX(g, 4, 1.0f)
      .SetLoopPingPong(1)
      .OnLeg(Callback<>::Unguarded([&] { ++legs; }))
      .OnComplete(Callback<>::Unguarded([&] { ++completed; }));
  w.Step(8);
  EXPECT_FLOAT_EQ(X(g), 2);
  w.Step(8);
  EXPECT_FLOAT_EQ(X(g), 4);
  EXPECT_EQ(legs, 1);
  EXPECT_EQ(completed, 0) << "not after the leg out";
  w.Step(4);
  EXPECT_FLOAT_EQ(X(g), 3) << "on its way back";
  w.Step(12);
  EXPECT_FLOAT_EQ(X(g), 0);
  EXPECT_EQ(legs, 2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(Tween::IsTweening(g));
  w.Step(20);
  EXPECT_FLOAT_EQ(X(g), 0);
  EXPECT_EQ(completed, 1);
}

TEST(Tween, EndlessPingPongCallsTheLegCallbackAtEveryTurnAndNeverCompletes) {
  HeadlessWorld w(kDt);
  GameObject* g = w->CreateGameObject("Block");
  std::vector<float> turns;
  int completed = 0;
  Tween::MoveLocalX(g, 5, 0.5f)
      .SetLoopPingPong()
      .OnLeg(Callback<>::Unguarded([&] { turns.push_back(X(g)); }))
      .OnComplete(Callback<>::Unguarded([&] { ++completed; }));
  w.Step(8 * 5 + 4);  // five and a half legs
  // The callback reads the position itself, so this also shows that the leg's end value is applied
  // before the callback runs.
  EXPECT_EQ(turns, (std::vector<float>{5, 0, 5, 0, 5}));
  // 44 frames are five legs of 8 and 4 more, which puts the block half-way from 5 back to 0.
  EXPECT_FLOAT_EQ(X(g), 2.5f);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(Tween::IsTweening(g));
}

TEST(Tween, RestartLoopBeginsEachPassFromTheStartValue) {
  HeadlessWorld w(kDt);
  GameObject* g = w->CreateGameObject("Turn");
  int passes = 0, completed = 0;
  Tween::RotateZ(g, 180, 0.5f)
      .SetLoopRestart(2)
      .OnLeg(Callback<>::Unguarded([&] { ++passes; }))
      .OnComplete(Callback<>::Unguarded([&] { ++completed; }));
  w.Step(12);
  // Frame 12 is the fourth of the second pass of 8. Had the pass gone on from where the first
  // ended, the angle would be 270.
  EXPECT_NEAR(g->transform().localEulerAngles().z, 90, 1e-3) << "second pass, half-way, from 0 again";
  EXPECT_EQ(passes, 1);
  w.Step(4);
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(completed, 1);
}

// The first flight ends at frame 4 and starts the second from inside its completion callback. The
// delay then takes 8 frames and the flight 4, so arrival is at frame 16, which is 1.0 s.
TEST(Tween, DelayedStartReadsTheStartWhenTheDelayEndsAndChainsFromCompletion) {
  HeadlessWorld w(kDt);
  GameObject* star = w->CreateGameObject("Star");
  float arrivedAt = -1;
  Tween::MoveX(star, 2, 0.25f).SetEase(Ease::OutBack).OnComplete(Callback<>::Unguarded([&] {
    Tween::MoveX(star, 6, 0.25f).SetDelay(0.5f).OnComplete(Callback<>::Unguarded([&] {
      arrivedAt = engine::Time::time();
    }));
  }));
  w.Step(4);
  EXPECT_FLOAT_EQ(X(star), 2);
  star->transform().SetLocalPosition({3, 0, 0});  // moved during the pause before the flight
  w.Step(8);
  EXPECT_FLOAT_EQ(X(star), 3) << "still waiting out the delay";
  w.Step(2);
  // Half-way from 3 to 6. A start value read when the tween was created would have been 2, giving
  // 4 here.
  EXPECT_FLOAT_EQ(X(star), 4.5f) << "half-way from where it was when the delay ended";
  w.Step(2);
  EXPECT_FLOAT_EQ(arrivedAt, 1.0f);
}

// Boss is tweened by two calls at once, and Pause and Cancel take only the object, so both tweens
// must stop together. After 4 of 16 frames x is 8 / 4 = 2 and the scale is 1 + 2 / 4 = 1.5.
TEST(Tween, PauseResumeAndCancelActOnEveryTweenOfOneObjectOnly) {
  HeadlessWorld w(kDt);
  GameObject* boss = w->CreateGameObject("Boss");
  GameObject* other = w->CreateGameObject("Other");
  int bossCompletions = 0;
  Tween::MoveLocalX(boss, 8, 1.0f).OnComplete(Callback<>::Unguarded([&] { ++bossCompletions; }));
  Tween::Scale(boss, {3, 3, 3}, 1.0f).OnComplete(Callback<>::Unguarded([&] { ++bossCompletions; }));
  Tween::MoveLocalX(other, 8, 1.0f);
  w.Step(4);
  Tween::Pause(boss);
  w.Step(4);
  EXPECT_FLOAT_EQ(X(boss), 2) << "paused";
  EXPECT_FLOAT_EQ(boss->transform().localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(X(other), 4) << "other objects run on";

  // A tween started while the others are paused runs (the lunge during a paused patrol).
  Tween::MoveLocalY(boss, 2, 0.25f);
  w.Step(4);
  EXPECT_FLOAT_EQ(boss->transform().localPosition().y, 2);
  EXPECT_FLOAT_EQ(X(boss), 2);

  Tween::Resume(boss);
  w.Step(4);
  // Only 8 frames have counted for this tween, 4 before the pause and 4 after it. Had the 8 paused
  // frames counted too, x would be 8 by now.
  EXPECT_FLOAT_EQ(X(boss), 4) << "goes on from where it stood, no jump";
  Tween::Cancel(boss);
  w.Step(16);
  EXPECT_FLOAT_EQ(X(boss), 4);
  EXPECT_EQ(bossCompletions, 0) << "a kill calls nothing";
  EXPECT_FALSE(Tween::IsTweening(boss));
  EXPECT_FLOAT_EQ(X(other), 8);
}

TEST(Tween, CancelByIdStopsThatTweenAlone) {
  HeadlessWorld w(kDt);
  GameObject* g = w->CreateGameObject("G");
  int calls = 0;
  // Only the id is kept and the handle is dropped at once. The delayed call stays scheduled
  // without it, and the id is enough to cancel it.
  const unsigned id = Tween::DelayedCall(g, 0.5f, Callback<>::Unguarded([&] { ++calls; })).id();
  const engine::TweenHandle move = Tween::MoveLocalX(g, 1, 0.5f);
  Tween::Cancel(id);
  // Both would be due after 8 frames, so 10 are enough to show that the call was cancelled and the
  // move was not.
  w.Step(10);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(X(g), 1);
  EXPECT_FALSE(move.IsRunning());
  move.SetEase(Ease::OutBack).Cancel();  // a handle of a finished tween does nothing
}

// Two frames before the freeze and two after make 0.25 s. That brings x to a quarter of 4 and is
// just when the delayed call is due, so the 50 frozen frames must add nothing.
TEST(Tween, TimeScaleZeroFreezesTweensAndDelays) {
  HeadlessWorld w(kDt);
  GameObject* g = w->CreateGameObject("G");
  int calls = 0;
  Tween::MoveLocalX(g, 4, 1.0f);
  Tween::DelayedCall(0.25f, Callback<>::Unguarded([&] { ++calls; }));
  w.Step(2);
  engine::Time::SetTimeScale(0);
  w.Step(50);
  EXPECT_FLOAT_EQ(X(g), 0.5f);
  EXPECT_EQ(calls, 0);
  engine::Time::SetTimeScale(1);
  w.Step(2);
  EXPECT_FLOAT_EQ(X(g), 1);
  EXPECT_EQ(calls, 1);
}

// Each tween loses its object in a different way: star and text by the deferred Destroy, owner by
// DestroyImmediate from outside, wall by DestroyImmediate from its own callback.
TEST(Tween, TweenOfADestroyedObjectDiesSilently) {
  HeadlessWorld w(kDt);
  GameObject* star = w->CreateGameObject("Star");
  GameObject* wall = w->CreateGameObject("Wall");
  GameObject* text = w->CreateGameObject("Text");
  GameObject* owner = w->CreateGameObject("Owner");
  int calls = 0;
  Tween::Move(star, {5, 5, 0}, 0.5f).OnComplete(Callback<>::Unguarded([&] { ++calls; }));
  // Destroyed at once by its own leg callback: neither the completion nor another leg runs.
  Tween::MoveLocalX(wall, 1, 0.25f).SetLoopPingPong().OnLeg(Callback<>::Unguarded([&] {
    ++calls;
    // This runs while the tween system is stepping this very tween, so the system must not touch
    // the wall or begin the next leg once the callback returns.
    w->DestroyImmediate(wall);
  }));
  Tween::Value(0, 1, 0.5f, Callback<float>::Unguarded([&](float) { ++calls; }))
      .LinkTo(text)
      .OnComplete(Callback<>::Unguarded([&] { ++calls; }));
  Tween::DelayedCall(owner, 0.5f, Callback<>::Unguarded([&] { ++calls; }));
  w.Step(2);
  const int before = calls;
  w->Destroy(star);
  w->Destroy(text);
  w->DestroyImmediate(owner);
  w.Step(2);  // the wall's first leg ends here
  // Destroy takes effect at the end of the frame, so the text tween still steps in the first of
  // these two frames and adds one call. The wall's leg of 4 frames ends in the second and adds the
  // other.
  EXPECT_EQ(calls, before + 1 + 1)
      << "the wall's one leg, and the text tween's last step before its end-of-frame destroy";
  // Long enough for every completion and delayed call above to have come due, had its tween
  // survived.
  w.Step(20);
  EXPECT_EQ(calls, before + 2);
  // Silence alone could hide tweens left behind, so the system must also hold none.
  EXPECT_EQ(w->GetSystem<engine::TweenSystem>()->Count(), 0);
  EXPECT_FALSE(Tween::MoveX(nullptr, 1, 1).IsRunning()) << "a tween of nothing never starts";
}

}  // namespace
