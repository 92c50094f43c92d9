// The Animator's state machine: triggers and bools, exit times, any-state transitions, Play,
// per-state behaviours, and the validation of controller files.

#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/state_behaviour_registry.h"
#include "engine/base/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/serialization/field_declaration.h"
#include "support/headless_world.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorStateInfo;
using engine::GameObject;
using testing_support::HeadlessWorld;

// Frames of 1/16 s add up exactly. An animator enters its default state at its first step
// and plays from the second, so after frame n a state entered at frame 1 is (n - 1)/16 s old.
constexpr float kDt = 1.0f / 16.0f;

// One report from a behaviour, held as copies so that a test can check it after the animator has
// moved on. The frame number lets a test pin down when a callback ran, not just that it ran.
struct StateReport {
  std::string what;  // "enter" or "exit"
  std::string state;
  float normalizedTime;
  int code;
  int frame;
};

// Writes down the enter and exit callbacks of the state it is attached to. Controllers name it by
// its type in "behaviours", so it has to be registered before such a controller is parsed. With no
// log set it drops its reports, so a test sets the log before the step it wants to observe.
class StateReporter : public engine::StateMachineBehaviour {
  QB_STATE_BEHAVIOUR(StateReporter, engine::StateMachineBehaviour)
 public:
  int code = 0;
  std::vector<StateReport>* log = nullptr;  // set by the test through GetBehaviours

  // Visits the values a controller file may set, here the key "code". The log pointer is left out,
  // so it can't come from JSON and stays null until a test sets it.
  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, code);
  }
  void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { Report("enter", s); }
  void OnStateExit(Animator&, const AnimatorStateInfo& s) override { Report("exit", s); }

 private:
  void Report(const char* what, const AnimatorStateInfo& s) {
    if (log) log->push_back({what, s.name, s.normalizedTime, code, engine::Time::frameCount()});
  }
};

// Plays a state before its object's first frame, as level objects do.
class PlayInStart : public engine::Component {
  QB_COMPONENT(PlayInStart, engine::Component)
 public:
  // Calls Play from Start, which comes before the animator's first step, so the default state is
  // skipped rather than entered and left.
  void Start() override { GetComponent<Animator>()->Play("moveVertical"); }
};

// Runs a function once from its Update, to create objects in the middle of a frame.
class OnceInUpdate : public engine::Component {
  QB_COMPONENT(OnceInUpdate, engine::Component)
 public:
  std::function<void()> run;
  void Update() override {
    // The exchange empties `run` before the call, so later Updates find nothing to do. The local
    // `f` keeps the function and its captures alive while it runs.
    if (auto f = std::exchange(run, nullptr)) f();
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // Parsing rejects behaviour types it doesn't know, so this has to happen before any test of the
  // suite calls Add with a controller that names StateReporter.
  static void SetUpTestSuite() { engine::StateBehaviourRegistry::Register<StateReporter>(); }

  // Builds an object with an animator whose controller is parsed from the given text. A mistake in
  // the text throws from FromJson and fails the test. No step is taken here, so callers can still
  // set parameters, call Play or attach logs before the default state is entered.
  Animator* Add(const char* controllerJson, const char* name = "Boss") {
    GameObject* g = w->CreateGameObject(name);
    auto* a = g->AddComponent<Animator>();
    a->controller = engine::Asset<AnimatorController>(
        "test", AnimatorController::FromJson(engine::Json::parse(controllerJson), "test.json"));
    return a;
  }
  static std::string State(Animator* a) { return a->GetCurrentAnimatorStateInfo().name; }

  HeadlessWorld w{kDt};
};

constexpr const char* kAttack = R"({
  "parameters": [{"name": "Fire", "type": "trigger"}],
  "states": [
    {"name": "Idle", "transitions": [{"to": "Attack", "conditions": [{"param": "Fire"}]}]},
    {"name": "Attack", "clip": {"length": 0.25},
     "behaviours": [{"type": "StateReporter", "code": 7}],
     "transitions": [{"to": "Idle", "exitTime": 1.0}]}
  ]})";

// Attack is entered on frame 2 and left on frame 6. The 40 steps leave room for several more
// rounds, so a trigger that was counted twice or not used up would raise the count above one.
TEST_F(AnimatorTest, TriggerStartsItsTransitionOnceAndIsUsedUp) {
  Animator* a = Add(kAttack);
  w.Step();
  EXPECT_EQ(State(a), "Idle");
  a->SetTrigger("Fire");
  a->SetTrigger("Fire");  // twice before a step is still one
  int attacks = 0;
  std::string last = "Idle";
  for (int i = 0; i < 40; ++i) {
    w.Step();
    // Counts entries into Attack rather than frames spent in it: it adds one only where the
    // previous frame showed another state.
    if (State(a) == "Attack" && last != "Attack") ++attacks;
    last = State(a);
  }
  EXPECT_EQ(attacks, 1);
  EXPECT_EQ(State(a), "Idle");

  // Reset before the animator saw it: nothing happens.
  a->SetTrigger("Fire");
  // Triggers are acted on in a step, so a reset between SetTrigger and the next step takes the
  // request back before any transition can use it.
  a->ResetTrigger("Fire");
  w.Step(5);
  EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, StateLeftBehaviourFiresWhenTheStateIsLeft) {
  Animator* a = Add(kAttack);
  Animator* b = Add(kAttack, "Other");
  std::vector<StateReport> log, otherLog;
  // The behaviour instances exist as soon as the controller is assigned, so the log can be
  // attached before the first step and catches even the earliest callback.
  auto mine = a->GetBehaviours<StateReporter>();
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0]->code, 7) << "fields come from the controller";
  mine[0]->log = &log;
  // The second animator shares the same controller text but gets no trigger. If instances or
  // parameters were shared between animators, Attack's reports would turn up in the wrong log.
  b->GetBehaviours<StateReporter>()[0]->log = &otherLog;  // each animator has its own instance

  w.Step();
  a->SetTrigger("Fire");
  w.Step();  // frame 2: into Attack
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].what, "enter");
  EXPECT_EQ(log[0].frame, 2);
  // Frames 3 to 5 bring Attack to 1/16, 2/16 and 3/16 s, that is 0.25, 0.5 and 0.75 of its clip,
  // all short of the exit time 1.0.
  w.Step(3);
  EXPECT_EQ(log.size(), 1u) << "nothing while the state plays";
  w.Step();  // frame 6: a quarter second in, the exit time
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].what, "exit");
  EXPECT_EQ(log[1].state, "Attack");
  EXPECT_EQ(log[1].frame, 6);
  // The exit callback gets the info of the state being left: 4/16 s of a 0.25 s clip is 1.0.
  // Idle's own time would be near zero here.
  EXPECT_NEAR(log[1].normalizedTime, 1.0f, 1e-5);
  EXPECT_EQ(State(a), "Idle");
  w.Step(20);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_TRUE(otherLog.empty());
}

TEST_F(AnimatorTest, ExitTimesAndConditionsTogether) {
  Animator* a = Add(R"({
    "parameters": [{"name": "ready", "type": "bool"}],
    "states": [
      {"name": "Windup", "clip": {"length": 0.5}, "transitions": [{"to": "Hold", "exitTime": 0.5}]},
      {"name": "Hold", "transitions": [{"to": "Release", "exitTime": 2.0}]},
      {"name": "Release", "clip": {"length": 0.25, "loop": true},
       "transitions": [{"to": "Windup", "exitTime": 1.0, "conditions": [{"param": "ready", "value": true}]}]}
    ]})");
  // Pairs of frame number and state name, one for each change seen. `last` starts empty, so
  // entering the default state on frame 1 is listed too.
  std::vector<std::pair<int, std::string>> changes;
  std::string last;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      w.Step();
      // The assignment inside the braces updates `last` and supplies the name for the pair in one
      // go.
      if (State(a) != last) changes.push_back({engine::Time::frameCount(), last = State(a)});
    }
  };
  run(60);
  // Half of 0.5 s is 4 frames after entry; a state without a clip lasts 1 s, so 2.0 is 32 frames.
  EXPECT_EQ(changes, (std::vector<std::pair<int, std::string>>{{1, "Windup"}, {5, "Hold"}, {37, "Release"}}))
      << "the release waits for its condition although its exit time has passed";
  a->SetBool("ready", true);
  EXPECT_TRUE(a->GetBool("ready"));
  // Release began on frame 37, so on frame 61 it is 24 frames or 1.5 s old, six times its clip
  // length. Its exit time was met long ago, and the bool is what lets it go on the very next step.
  run(1);
  EXPECT_EQ(changes.back(), (std::pair<int, std::string>{61, "Windup"}));
}

// The condition on isRunning gives no value, which for a bool means it must be true. Three steps
// are enough to pass Idle and be in Run. Run has no transitions of its own, so only the any-state
// one can leave it.
TEST_F(AnimatorTest, AnyStateTransitionLeavesWhateverPlaysButDoesNotReenterItself) {
  Animator* a = Add(R"({
    "parameters": [{"name": "isDead", "type": "trigger"}, {"name": "isRunning", "type": "bool"}],
    "states": [
      {"name": "Idle", "transitions": [{"to": "Run", "conditions": [{"param": "isRunning"}]}]},
      {"name": "Run", "clip": {"length": 0.5, "loop": true}},
      {"name": "Dead", "behaviours": [{"type": "StateReporter"}]}
    ],
    "anyState": [{"to": "Dead", "conditions": [{"param": "isDead"}]}]})");
  std::vector<StateReport> log;
  a->GetBehaviours<StateReporter>()[0]->log = &log;
  a->SetBool("isRunning", true);
  w.Step(3);
  EXPECT_EQ(State(a), "Run");
  for (int i = 0; i < 10; ++i) {  // set every frame while dying
    // The first of these triggers leads from Run to Dead. The other nine are set while Dead plays,
    // and as the any-state transition already points there, they must not enter it again.
    a->SetTrigger("isDead");
    w.Step();
  }
  EXPECT_EQ(State(a), "Dead");
  EXPECT_EQ(log.size(), 1u) << "entered once";
}

// There are no transitions here, so after the start a state changes only through Play. Idle is the
// default and reports its entries, which shows whether the default state was ever begun.
constexpr const char* kMoves = R"({"states": [
    {"name": "Idle", "behaviours": [{"type": "StateReporter", "code": 1}]},
    {"name": "moveHorizontal", "clip": {"length": 1.0, "loop": true}},
    {"name": "moveVertical", "clip": {"length": 1.0, "loop": true}}]})";

TEST_F(AnimatorTest, PlayGoesToAStateByName) {
  Animator* a = Add(kMoves);
  std::vector<StateReport> log;
  a->GetBehaviours<StateReporter>()[0]->log = &log;
  a->Play("moveHorizontal");  // before the first step: the default state never begins
  w.Step(5);
  EXPECT_EQ(State(a), "moveHorizontal");
  EXPECT_TRUE(log.empty());
  // Entered on frame 1 and stepped to frame 5, the state is 4/16 s into a clip of one second.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-6);

  a->Play("moveHorizontal");  // the state playing goes on
  w.Step();
  // One more frame gives 5/16. Had Play restarted the state, this would read 0.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.3125f, 1e-6);
  a->Play("moveVertical", 0.5f);
  w.Step();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("moveVertical"));
  // The second argument is the normalised start time. The entering frame shows it as given,
  // without adding the frame's own 1/16.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-6);
  a->Play("Idle");
  w.Step();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].what, "enter");

  // An animator made in the middle of a frame waits for its object's Start.
  GameObject* spawner = w->CreateGameObject("Spawner");
  Animator* spawned = nullptr;
  std::vector<StateReport> spawnedLog;
  spawner->AddComponent<OnceInUpdate>()->run = [&] {
    // The log is attached right after creation, inside the same Update, so that an entry into Idle
    // later in this frame would be caught. PlayInStart is added last and calls Play once its Start
    // runs.
    spawned = Add(kMoves, "Block");
    spawned->GetBehaviours<StateReporter>()[0]->log = &spawnedLog;
    spawned->gameObject().AddComponent<PlayInStart>();
  };
  w.Step(3);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(State(spawned), "moveVertical");
  EXPECT_TRUE(spawnedLog.empty()) << "the default state was never entered";

  engine::Debug::Capture capture;
  a->Play("Nowhere");
  a->SetTrigger("Nothing");
  a->SetTrigger("Nothing");
  w.Step();
  EXPECT_EQ(State(a), "Idle");
  EXPECT_TRUE(capture.Contains("no state 'Nowhere'"));
  // Three bad calls give two lines: one for the state and one for the trigger name, which was used
  // twice. Neither call changes what plays.
  EXPECT_EQ(capture.lines().size(), 2u) << "each unknown name is reported once";
}

TEST(AnimatorControllerFile, MistakesAreReportedWithTheirField) {
  // A plain TEST doesn't run the fixture's suite setup. Without this line the case with "code":
  // "seven" would stop at the unknown type and not get as far as the field it is about.
  engine::StateBehaviourRegistry::Register<StateReporter>();
  struct Case {
    const char* json;
    const char* message;
  };
  // Each entry is written to reach one check, and its message is a part of the expected text, so
  // the wording around it may change. The path in the message, such as
  // states[0].transitions[0].to, is what leads an author to the mistake.
  const Case cases[] = {
      {R"({"states": [{"name": "A", "transitions": [{"to": "Nowhere", "exitTime": 1}]}]})",
       "states[0].transitions[0].to: no state named 'Nowhere'"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "x"}]}]}]})",
       "states[0].transitions[0].conditions[0].param: no parameter named 'x'"},
      {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
       "states[0].transitions[0]: a transition needs a condition or an exit time"},
      {R"({"parameters": [{"name": "t", "type": "trigger"}],
           "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"param": "t", "value": false}]}]}]})",
       "conditions[0].value: a trigger condition"},
      {R"({"states": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})",
       "states[0].behaviours[0].type: no state behaviour type named 'Nope'"},
      {R"({"states": [{"name": "A", "behaviours": [{"type": "StateReporter", "code": "seven"}]}]})",
       "states[0].behaviours[0].code: expected a number"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]: a second state named 'A'"},
      {R"({"states": []})", "states: expected at least one state"},
      {R"({"defaultState": "B", "states": [{"name": "A"}]})", "defaultState: no state named 'B'"},
      {R"({"parameters": [{"name": "p", "type": "float"}], "states": [{"name": "A"}]})",
       "parameters[0].type: expected \"bool\" or \"trigger\""},
      {R"({"states": [{"name": "A", "clip": "anim/clips/missing"}]})", "states[0].clip: no clip named"},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "wobble", "keys": [{"time": 0, "value": 1}]}]}}]})",
       "states[0].clip: tracks[0].property: no animated property 'wobble'"},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "localPosition.x",
           "keys": [{"time": 0.5, "value": 1}, {"time": 0.25, "value": 0}]}]}}]})",
       "tracks[0].keys[1].time: keys must be in time order"},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "active", "interpolation": "linear",
           "keys": [{"time": 0, "value": true}]}]}}]})",
       "tracks[0].interpolation: flags and sprites can only step"},
      {R"({"states": [{"name": "A", "clip": {"length": 0.5, "events": [{"time": 0.75, "function": "F"}]}}]})",
       "states[0].clip: length: a key or event lies past the end of the clip"},
      {R"({"states": [{"name": "A", "clip": {"tracks": [{"property": "localScale", "keys": []}]}}]})",
       "tracks[0].keys: expected at least one entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      AnimatorController::FromJson(engine::Json::parse(c.json), "boss.json");
      // Reached only when FromJson accepts the broken text. An exception of another type isn't
      // caught below and fails the test as well.
      ADD_FAILURE() << "loaded";
    } catch (const engine::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // Searching backwards from position 0 can match only at the very start, so this checks that
      // the message begins with the file name.
      EXPECT_EQ(std::string(e.what()).rfind("boss.json", 0), 0u) << e.what();
    }
  }
}

}  // namespace
