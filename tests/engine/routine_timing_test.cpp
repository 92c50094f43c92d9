// Waits last what they say to the frame: counted from the moment they begin, whichever part of
// the frame that is, never ending in the frame they began in, and as long at the thirtieth
// minute of a run as in its first second.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/button.h"
#include "engine/ui_test_scene.h"
#include "support/headless_world.h"

namespace {

using engine::Routine;
using testing_support::HeadlessWorld;

enum class Phase { Start, FixedUpdate, Update, LateUpdate, Contact, Click, Routine, BetweenFrames };

// The moment a wait began and the moment it ended, by frame and game time.
struct Span {
  int startFrame = -1, endFrame = -1;
  float startTime = 0, endTime = 0;
};

// Begins one wait in the phase it is told, the first time that phase comes once it is armed.
struct WaitProbe : engine::Component {
  QB_COMPONENT(WaitProbe, engine::Component)
 public:
  Phase phase = Phase::Update;
  bool armed = false;
  std::function<Routine(WaitProbe&)> wait;  // the wait to begin
  Span span;

  void Begin() {
    if (!armed || span.startFrame >= 0) return;
    span.startFrame = engine::Time::frameCount();
    span.startTime = engine::Time::time();
    StartCoroutine(Measured());
  }
  Routine Measured() {
    co_await wait(*this);
    span.endFrame = engine::Time::frameCount();
    span.endTime = engine::Time::time();
  }
  // From inside a routine woken by the tick.
  Routine BeginFromATick() {
    co_await engine::NextFrame{};
    Begin();
  }

  void Start() override {
    if (phase == Phase::Start) Begin();
  }
  void FixedUpdate() override {
    if (phase == Phase::FixedUpdate) Begin();
  }
  void Update() override {
    if (phase == Phase::Update) Begin();
  }
  void LateUpdate() override {
    if (phase == Phase::LateUpdate) Begin();
  }
  void OnTriggerEnter2D(engine::Collider2D&) override {
    if (phase == Phase::Contact) Begin();
  }
};

Routine Seconds(WaitProbe&, float s) { co_await engine::WaitForSeconds{s}; }
Routine RealSeconds(WaitProbe&, float s) { co_await engine::WaitForSecondsRealtime{s}; }
Routine OneFrame(WaitProbe&) { co_await engine::NextFrame{}; }

// Runs `wait` begun in `phase` of a frame some frames into the run, and says when it ended.
Span Measure(Phase phase, float dt, const std::function<Routine(WaitProbe&)>& wait) {
  ui_test::ScreenSize screen{1280, 720};
  HeadlessWorld w(dt);
  w.Step(7);  // not at time 0
  engine::GameObject* g = w->CreateGameObject("probe");
  WaitProbe* probe = nullptr;
  if (phase == Phase::Contact) {
    // A ball falling onto a trigger: the contact comes in a fixed step some frames on.
    engine::GameObject* floor = w->CreateGameObject("floor");
    floor->AddComponent<engine::BoxCollider2D>()->SetSize({10, 1});
    floor->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    g->transform().SetPosition({0, 1.2f, 0});
    g->AddComponent<engine::Rigidbody2D>();
    g->AddComponent<engine::CircleCollider2D>();
  }
  if (phase == Phase::Click) {
    engine::GameObject* canvas = ui_test::MakeCanvas(w.world());
    auto* rect = ui_test::MakeRect(w.world(), canvas, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 150}, {0, 0});
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->onClick.AddListener([&probe] { probe->Begin(); });
  }
  probe = g->AddComponent<WaitProbe>();
  probe->phase = phase;
  probe->wait = wait;
  probe->armed = true;
  if (phase == Phase::Routine) probe->StartCoroutine(probe->BeginFromATick());
  if (phase == Phase::Click) {
    w.Step(3);
    w->input().PointerDown(1, {640, 360});
    w->input().PointerUp(1, {640, 360});
  }
  if (phase == Phase::BetweenFrames) {
    w.Step(2);
    probe->Begin();
  }
  for (int i = 0; i < 400 && probe->span.endFrame < 0; ++i) w.Step();
  return probe->span;
}

struct NamedPhase {
  Phase phase;
  const char* name;
};
const NamedPhase kPhases[] = {{Phase::Start, "Start"},       {Phase::FixedUpdate, "FixedUpdate"},
                              {Phase::Update, "Update"},     {Phase::LateUpdate, "LateUpdate"},
                              {Phase::Contact, "a contact"}, {Phase::Click, "a click"},
                              {Phase::Routine, "a routine"}, {Phase::BetweenFrames, "between frames"}};

TEST(RoutineTiming, ATimedWaitLastsItsLengthFromWheneverInTheFrameItBegins) {
  struct Rate {
    float dt;
    int frames;  // in 0.3 s
  };
  for (const Rate rate : {Rate{0.02f, 15}, Rate{1.0f / 60, 18}, Rate{0.1f, 3}}) {
    for (const auto& [phase, name] : kPhases) {
      for (const bool real : {false, true}) {
        SCOPED_TRACE(std::string(name) + (real ? ", real time" : ", game time") + ", dt " + std::to_string(rate.dt));
        const Span s =
            Measure(phase, rate.dt, [real](WaitProbe& p) { return real ? RealSeconds(p, 0.3f) : Seconds(p, 0.3f); });
        ASSERT_GE(s.startFrame, 0) << "the wait never began";
        ASSERT_GE(s.endFrame, 0) << "the wait never ended";
        EXPECT_EQ(s.endFrame - s.startFrame, rate.frames);
        EXPECT_NEAR(s.endTime - s.startTime, 0.3f, 1e-5f);
      }
    }
  }
}

TEST(RoutineTiming, AWaitOfNothingEndsInTheNextFrame) {
  const std::pair<const char*, std::function<Routine(WaitProbe&)>> waits[] = {
      {"0 s", [](WaitProbe& p) { return Seconds(p, 0); }},
      {"0 s of real time", [](WaitProbe& p) { return RealSeconds(p, 0); }},
      {"less than a frame", [](WaitProbe& p) { return Seconds(p, 0.001f); }},
      {"below 0", [](WaitProbe& p) { return Seconds(p, -1); }},
      {"not a number", [](WaitProbe& p) { return Seconds(p, std::nanf("")); }},
      {"a frame", [](WaitProbe& p) { return OneFrame(p); }},
  };
  for (const auto& [what, wait] : waits) {
    for (const auto& [phase, name] : kPhases) {
      SCOPED_TRACE(std::string(what) + " begun in " + name);
      const Span s = Measure(phase, 0.02f, wait);
      ASSERT_GE(s.endFrame, 0) << "the wait never ended";
      EXPECT_EQ(s.endFrame - s.startFrame, 1);
    }
  }
}

// Every 1 s wait of a chain, game or real time, is 60 frames at 60 Hz however long the run
// has gone; the clock itself stays on frames × dt.
struct Metronome : engine::Component {
  QB_COMPONENT(Metronome, engine::Component)
 public:
  std::vector<int> beats, realBeats;
  Routine Beat() {
    for (;;) {
      beats.push_back(engine::Time::frameCount());
      co_await engine::WaitForSeconds{1.0f};
    }
  }
  Routine RealBeat() {
    for (;;) {
      realBeats.push_back(engine::Time::frameCount());
      co_await engine::WaitForSecondsRealtime{1.0f};
    }
  }
};

std::vector<int> OffBeats(const std::vector<int>& beats, int frames) {
  std::vector<int> off;  // the seconds of the run at which a beat was not `frames` long
  for (size_t i = 1; i < beats.size(); ++i)
    if (beats[i] - beats[i - 1] != frames) off.push_back(static_cast<int>(i));
  return off;
}

TEST(RoutineTiming, ChainedOneSecondWaitsAreSixtyFramesThroughAHalfHourRun) {
  HeadlessWorld w(1.0f / 60);
  auto* m = w->CreateGameObject("metronome")->AddComponent<Metronome>();
  m->StartCoroutine(m->Beat());
  m->StartCoroutine(m->RealBeat());
  constexpr int kFrames = 30 * 60 * 60;
  w.Step(kFrames);
  EXPECT_EQ(m->beats.size(), 30u * 60 + 1);
  EXPECT_EQ(OffBeats(m->beats, 60), std::vector<int>{}) << "seconds of the run whose beat was off";
  EXPECT_EQ(OffBeats(m->realBeats, 60), std::vector<int>{}) << "seconds of the run whose real-time beat was off";
  EXPECT_NEAR(engine::Time::time(), kFrames / 60.0f, 1e-3f);
  EXPECT_NEAR(engine::Time::unscaledTime(), kFrames / 60.0f, 1e-3f);
}

}  // namespace
