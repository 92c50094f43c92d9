// Lifetime faults the object layer invites: dangling handles, routines outliving their owner,
// and the order of Start against the first frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "support/headless_world.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Routine;
using testing_support::HeadlessWorld;

// Runs small headless worlds frame by frame and checks when components get their lifecycle calls,
// when handles, routines and subscriptions go dead, and in what order the survivors run. Probe and
// Sequencer are the instruments: their callbacks and routines write to counters or to logs the
// test owns, and the tests compare these records between calls to Step. The logs live outside the
// components because a component may already be gone when the test reads them. A Probe's log is
// attached after AddComponent returns, so lifecycle calls made inside AddComponent are not in it.
struct Probe : Component {
  QB_COMPONENT(Probe, engine::Component)
 public:
  std::vector<std::string>* log = nullptr;
  int starts = 0, updates = 0, fixedUpdates = 0, routineSteps = 0;
  bool sawOtherInUpdate = false;
  Ref<GameObject> other;

  void Note(const char* what) {
    // Tests that need only the counters leave log null, and the lifecycle calls then go
    // unrecorded.
    if (log) log->push_back(what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    ++starts;
    Note("Start");
  }
  void FixedUpdate() override {
    // Counts every call but logs only the first, so the log shows the order of the phases and does
    // not grow with the number of frames.
    if (fixedUpdates++ == 0) Note("FixedUpdate");
  }
  void Update() override {
    if (updates++ == 0) Note("Update");
    // Never cleared again, so one frame with a live target is enough even if the handle is empty
    // by the time the test looks.
    if (other) sawOtherInUpdate = true;
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  // Has no end of its own and runs until it is stopped. The count comes before the wait, so the
  // first step is counted as soon as the routine starts.
  Routine Ticker() {
    for (;;) {
      ++routineSteps;
      co_await engine::NextFrame{};
    }
  }
  // Counts only after the wait, so routineSteps stays unchanged for as long as the routine is
  // pending.
  Routine WaitThenCount(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    ++routineSteps;
  }
};

TEST(CoreLifetime, HandlesReadEmptyOnceTheTargetIsDestroyed) {
  HeadlessWorld w;
  GameObject* a = w->CreateGameObject("a");
  Probe* p = a->AddComponent<Probe>();
  GameObject* b = w->CreateGameObject("b");
  Ref<GameObject> refA(a), refB(b);
  Ref<Probe> refP(p);

  w->Destroy(a);  // end of frame
  EXPECT_TRUE(refA) << "still there until the end of the frame";
  EXPECT_TRUE(refP);
  w.Step();
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refP) << "a component dies with its object";
  EXPECT_EQ(refP.Get(), nullptr);

  w->DestroyImmediate(b);
  EXPECT_FALSE(refB) << "an immediate destroy empties handles at once";
  w.Step();
}

TEST(CoreLifetimeDeathTest, DereferencingAnEmptyHandleStopsWithItsType) {
  // The threadsafe style runs the test again in a new process for each death check instead of
  // continuing from a plain fork, so other threads cannot upset the result.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HeadlessWorld w;
  GameObject* a = w->CreateGameObject("a");
  Ref<Probe> probe(a->AddComponent<Probe>());
  Ref<GameObject> object(a);
  // The message names the type of the handle, not of the object it was made from: this one reports
  // Ref<Component> although it was built from a Ref<Probe>.
  Ref<Component> asBase(probe);
  w->DestroyImmediate(a);
  EXPECT_EQ(probe.Get(), nullptr) << "asking stays safe";
  EXPECT_FALSE(object);
  EXPECT_DEATH(++probe->starts, "Ref<Probe>: target destroyed");
  EXPECT_DEATH((void)(*object).name(), "Ref<GameObject>: target destroyed");
  EXPECT_DEATH((void)asBase->enabled(), "Ref<Component>: target destroyed");
  // A handle that never had a target reports "empty", which tells it apart from one whose target
  // was destroyed.
  EXPECT_DEATH((void)Ref<Probe>()->starts, "Ref<Probe>: empty");
}

TEST(CoreLifetime, DestroyingOneComponentLeavesTheObject) {
  HeadlessWorld w;
  GameObject* a = w->CreateGameObject("a");
  Probe* p = a->AddComponent<Probe>();
  Ref<Probe> ref(p);
  w->Destroy(p);
  w.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(a));
}

TEST(CoreLifetime, AnObjectDestroyedThisFrameIsStillSeenByTheRestOfTheFrame) {
  HeadlessWorld w;
  GameObject* watcher = w->CreateGameObject("watcher");
  GameObject* target = w->CreateGameObject("target");
  struct Destroyer : Component {
    QB_COMPONENT(Destroyer, engine::Component)
   public:
    Ref<GameObject> target;
    void Update() override {
      // The target is this component's own object, so the deferred Destroy matters: the object has
      // to last until this Update has returned and the watcher has had its turn.
      if (target) world().Destroy(target.Get());
    }
  };
  auto* d = target->AddComponent<Destroyer>();  // updates first: created first among the two below
  d->target = Ref<GameObject>(target);
  auto* probe = watcher->AddComponent<Probe>();
  probe->other = Ref<GameObject>(target);
  w.Step(2);  // frame 1 runs Start; Updates follow
  EXPECT_TRUE(probe->sawOtherInUpdate) << "the target must stay visible until the frame ends";
  EXPECT_FALSE(probe->other);
}

TEST(CoreLifetime, StartRunsOnceBeforeTheFirstFixedUpdateAndUpdate) {
  HeadlessWorld w;
  std::vector<std::string> log;
  GameObject* g = w->CreateGameObject("g");
  auto* p = g->AddComponent<Probe>();
  // Awake and OnEnable have already run inside AddComponent, which is why the expected log begins
  // with Start.
  p->log = &log;
  EXPECT_EQ(p->starts, 0) << "Start waits for the next frame";
  w.Step(5);
  EXPECT_EQ(log, (std::vector<std::string>{"Start", "FixedUpdate", "Update"}));
  EXPECT_EQ(p->starts, 1);
  // Five steps give five updates, so the first Update comes in the same frame as Start and no
  // frame is lost to it.
  EXPECT_EQ(p->updates, 5);
}

TEST(CoreLifetime, AComponentHiddenBeforeItsStartStartsOnceWhenShown) {
  // As a level's stars: awoken, hidden in the same frame, shown a while later.
  HeadlessWorld w;
  std::vector<std::string> log;
  GameObject* hidden = w->CreateGameObject("hidden");
  auto* star = hidden->AddComponent<Probe>();
  star->log = &log;
  hidden->SetActive(false);
  // The first probe is held back by its inactive object, this one by its own disabled flag; either
  // must keep Start from running.
  auto* off = w->CreateGameObject("off")->AddComponent<Probe>();
  off->SetEnabled(false);
  w.Step(10);
  EXPECT_EQ(star->starts, 0);
  EXPECT_EQ(off->starts, 0);
  hidden->SetActive(true);
  hidden->SetActive(false);
  hidden->SetActive(true);  // shown, hidden and shown again in one frame: one Start
  w.Step(2);
  EXPECT_EQ(star->starts, 1);
  // Two steps since it was shown, two updates: the ten hidden frames added none.
  EXPECT_EQ(star->updates, 2);
  // The first OnDisable is from hiding the object before the steps; the next three entries are the
  // show, hide and show above, logged at once. Start and the rest follow in the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"OnDisable", "OnEnable", "OnDisable", "OnEnable", "Start", "FixedUpdate",
                                           "Update"}));
  off->SetEnabled(true);
  w.Step();
  EXPECT_EQ(off->starts, 1);
  hidden->SetActive(false);
  hidden->SetActive(true);
  w.Step();
  EXPECT_EQ(star->starts, 1) << "Start runs once in a component's life";
}

TEST(CoreLifetime, AComponentOnAnInactiveObjectWaitsForActivation) {
  HeadlessWorld w;
  std::vector<std::string> log;
  GameObject* g = w->CreateGameObject("g");
  g->SetActive(false);
  auto* p = g->AddComponent<Probe>();
  // Here the log is in place before the object is activated, so Awake and OnEnable are recorded
  // too: on an inactive object they wait for the activation.
  p->log = &log;
  w.Step(3);
  EXPECT_TRUE(log.empty());
  g->SetActive(true);
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "FixedUpdate", "Update"}));
  g->SetActive(false);
  // No Step comes between, so OnDisable is called inside SetActive itself.
  EXPECT_EQ(log.back(), "OnDisable");
}

TEST(CoreLifetime, RoutinesEndWithTheirOwner) {
  HeadlessWorld w;
  GameObject* g = w->CreateGameObject("g");
  auto* p = g->AddComponent<Probe>();
  p->StartCoroutine(p->Ticker(), "tick");
  p->StartCoroutine(p->WaitThenCount(0.5f), "wait");
  w.Step(3);
  // One step inside StartCoroutine, up to the first co_await, and one in each of the three frames:
  // 1 + 3 = 4.
  EXPECT_EQ(p->routineSteps, 4) << "runs at once, then once a frame";
  // Had the wait ended within the three frames, routineSteps would be 5 and only one routine would
  // be left.
  EXPECT_EQ(w->routines().Count(), 2);
  w->Destroy(g);
  w.Step(60);  // long past the half-second wait; the frames would touch freed memory under ASan
  // The probe is gone by now, so the check asks the world for its routine count and does not read
  // p.
  EXPECT_EQ(w->routines().Count(), 0);
}

TEST(CoreLifetime, DeactivatingAnObjectStopsItsRoutines) {
  HeadlessWorld w;
  GameObject* g = w->CreateGameObject("g");
  auto* p = g->AddComponent<Probe>();
  p->StartCoroutine(p->Ticker(), "tick");
  w.Step(2);
  // Taken while the routine is still running, as the mark that the later counts must not pass.
  const int before = p->routineSteps;
  g->SetActive(false);
  w.Step(5);
  EXPECT_EQ(p->routineSteps, before);
  g->SetActive(true);
  w.Step(5);
  EXPECT_EQ(p->routineSteps, before) << "a stopped routine does not come back with the object";
  EXPECT_NE(p->StartCoroutine(p->Ticker()), 0u) << "but a new one can start";
}

TEST(CoreLifetime, NamedRoutinesStopByName) {
  HeadlessWorld w;
  auto* p = w->CreateGameObject("g")->AddComponent<Probe>();
  p->StartCoroutine(p->Ticker(), "a");
  p->StartCoroutine(p->WaitThenCount(10), "b");
  EXPECT_TRUE(p->IsCoroutineRunning("a"));
  // No frame is stepped in this test, so stopping has to take effect inside the call. The other
  // routine has a ten second wait and is still pending.
  p->StopCoroutine("a");
  EXPECT_FALSE(p->IsCoroutineRunning("a"));
  EXPECT_TRUE(p->IsCoroutineRunning("b"));
  p->StopAllCoroutines();
  EXPECT_EQ(w->routines().Count(), 0);
}

TEST(CoreLifetime, RoutineWaitsCountGameTimeAndStopAtTimeScaleZero) {
  HeadlessWorld w(0.1f);
  auto* p = w->CreateGameObject("g")->AddComponent<Probe>();
  p->StartCoroutine(p->WaitThenCount(0.5f));
  // The routine is already waiting when time stops, so the next 20 frames must add nothing to its
  // wait.
  w->time().timeScale = 0;
  w.Step(20);
  EXPECT_EQ(p->routineSteps, 0);
  w->time().timeScale = 1;
  // Four frames of 0.1 s make 0.4 s, short of the 0.5 s wait; the fifth frame completes it.
  w.Step(4);
  EXPECT_EQ(p->routineSteps, 0);
  w.Step(1);
  EXPECT_EQ(p->routineSteps, 1);
}

// Routines that note in a log when they wake, for the order of one frame; the log outlives
// its owner, so a routine that wakes after its owner went is seen.
struct Sequencer : Component {
  QB_COMPONENT(Sequencer, engine::Component)
 public:
  // The routines push to it without a null check, so it must be set before one of them gets that
  // far; AddSequencer does this.
  std::vector<std::string>* woke = nullptr;
  bool flag = false;
  // The label is taken by value because a coroutine keeps its parameters in its own frame. A
  // reference could dangle once the caller's temporary string is gone and the routine is still
  // waiting.
  Routine After(float seconds, std::string label) {
    co_await engine::WaitForSeconds{seconds};
    woke->push_back(label);
  }
  Routine NextFrameThen(std::string label) {
    co_await engine::NextFrame{};
    woke->push_back(label);
  }
  // With frames = 5 it logs in the fifth frame after it starts; with zero it would not wait at all
  // and would log during StartCoroutine.
  Routine FramesThen(int frames, std::string label) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    woke->push_back(label);
  }
  // Logs once at the start, before the first frame, and then again in each frame until it is
  // stopped.
  Routine EveryFrame(std::string label) {
    for (;;) {
      woke->push_back(label);
      co_await engine::NextFrame{};
    }
  }
  Routine UntilFlag(std::string label) {
    // The condition reads flag through this each time it is checked, so a test can set it after
    // the routine has started. It also means the routine must not outlive its component.
    co_await engine::WaitUntil{[this] { return flag; }};
    woke->push_back(label);
  }
  // Stops the victim by the name it was started under, not by its label, and does so while the
  // routines due in that frame are being resumed.
  Routine AfterThenStop(float seconds, std::string label, std::string victim) {
    co_await engine::WaitForSeconds{seconds};
    woke->push_back(label);
    StopCoroutine(victim);
  }
};

// Only the address of the log is kept, so the log must stay alive for as long as a routine may
// still write to it.
Sequencer* AddSequencer(HeadlessWorld& w, const char* name, std::vector<std::string>& log) {
  auto* s = w->CreateGameObject(name)->AddComponent<Sequencer>();
  s->woke = &log;
  return s;
}

TEST(CoreRoutines, RoutinesWokenInOneFrameResumeInTheOrderTheyStarted) {
  HeadlessWorld w(0.1f);
  std::vector<std::string> woke;
  Sequencer* s = AddSequencer(w, "g", woke);
  // Everything below wakes in the fifth frame (t = 0.5), whatever its wake time.
  s->StartCoroutine(s->After(0.48f, "late timer"));
  s->StartCoroutine(s->FramesThen(5, "fifth frame"));
  s->StartCoroutine(s->After(0.42f, "early timer"));
  s->StartCoroutine(s->After(0.45f, "equal time, first"));
  s->StartCoroutine(s->UntilFlag("condition"));
  s->StartCoroutine(s->After(0.45f, "equal time, second"));
  // 0.55 s has passed only in the sixth frame (t = 0.6), so this label must be missing from the
  // fifth frame's list.
  s->StartCoroutine(s->After(0.55f, "next frame"));
  w.Step(4);
  EXPECT_TRUE(woke.empty());
  // Set between the fourth and fifth frames, so the condition first holds in the same frame in
  // which the timers run out.
  s->flag = true;
  w.Step();
  // The order is that of the StartCoroutine calls, not of the wake times: the 0.48 s timer comes
  // before the 0.42 s one because it was started first.
  EXPECT_EQ(woke, (std::vector<std::string>{"late timer", "fifth frame", "early timer", "equal time, first",
                                            "condition", "equal time, second"}));
  w.Step();
  EXPECT_EQ(woke.back(), "next frame");
  EXPECT_EQ(w->routines().Count(), 0);
}

TEST(CoreRoutines, ARoutineStoppedEarlierInTheSameFrameDoesNotWake) {
  HeadlessWorld w(0.1f);
  std::vector<std::string> woke;
  Sequencer* s = AddSequencer(w, "g", woke);
  s->StartCoroutine(s->AfterThenStop(0.25f, "stopper", "victim"));
  // All three waits run out in the third frame (t = 0.3). The victim's time is up earlier, at 0.22
  // s against 0.25 s, but the stopper was started first, so it resumes first and the victim never
  // logs.
  s->StartCoroutine(s->After(0.22f, "victim"), "victim");
  s->StartCoroutine(s->After(0.28f, "bystander"));
  w.Step(5);
  EXPECT_EQ(woke, (std::vector<std::string>{"stopper", "bystander"}));
}

TEST(CoreRoutines, RoutinesOfAnOwnerThatGoesNeverWakeAgain) {
  struct Case {
    const char* what;
    // Each row removes or silences the owner in its own way; the rest of the loop is the same for
    // all of them.
    std::function<void(HeadlessWorld&, Sequencer&)> end;
  };
  const Case cases[] = {
      {"object destroyed", [](HeadlessWorld& w, Sequencer& s) { w->Destroy(&s.gameObject()); }},
      {"object destroyed at once", [](HeadlessWorld& w, Sequencer& s) { w->DestroyImmediate(&s.gameObject()); }},
      {"component destroyed", [](HeadlessWorld& w, Sequencer& s) { w->Destroy(&s); }},
      {"object deactivated", [](HeadlessWorld&, Sequencer& s) { s.gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessWorld w(0.1f);
    std::vector<std::string> woke, otherWoke;
    Sequencer* s = AddSequencer(w, "g", woke);
    Sequencer* other = AddSequencer(w, "other", otherWoke);
    s->StartCoroutine(s->After(0.5f, "timer"));
    s->StartCoroutine(s->NextFrameThen("frame"));
    s->StartCoroutine(s->UntilFlag("condition"));
    // Set before the first step, so the frame wait and the condition both finish in frame one
    // while the 0.5 s timer stays pending.
    s->flag = true;
    other->StartCoroutine(other->After(0.3f, "other's timer"));
    w.Step();
    ASSERT_EQ(woke, (std::vector<std::string>{"frame", "condition"}));
    // Due in every frame, so it would show at once if a routine went on after its owner had gone.
    s->StartCoroutine(s->EveryFrame("tick"));
    c.end(w, *s);
    w.Step();  // a destroy asked for takes effect at the end of this frame
    // Counted only after that frame, because a deferred destroy leaves the owner alive during it
    // and the number of ticks can differ from case to case.
    const size_t before = woke.size();
    // Ten more frames take the clock from 0.2 s to 1.2 s, past both the owner's 0.5 s timer and
    // the other's 0.3 s one.
    w.Step(10);
    EXPECT_EQ(woke.size(), before) << "nothing of the owner woke after it went";
    EXPECT_EQ(std::count(woke.begin(), woke.end(), "timer"), 0);
    EXPECT_EQ(otherWoke, (std::vector<std::string>{"other's timer"})) << "another owner's routine still runs";
    EXPECT_EQ(w->routines().Count(), 0);
  }
}

struct Outer : Component {
  QB_COMPONENT(Outer, engine::Component)
 public:
  std::vector<int> order;
  Routine Inner() {
    order.push_back(2);
    co_await engine::NextFrame{};
    order.push_back(3);
  }
  Routine Run() {
    order.push_back(1);
    // Inner starts at once, without waiting for a frame, so 1 and 2 are there before the first
    // Step. When Inner ends, Run goes on in the same frame, so a single Step adds both 3 and 4.
    co_await Inner();
    order.push_back(4);
  }
};

TEST(CoreLifetime, AwaitingARoutineRunsItToItsEnd) {
  HeadlessWorld w;
  auto* o = w->CreateGameObject("g")->AddComponent<Outer>();
  o->StartCoroutine(o->Run());
  EXPECT_EQ(o->order, (std::vector<int>{1, 2}));
  w.Step();
  EXPECT_EQ(o->order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(CoreEvents, UnsubscribingDuringADispatchIsSafe) {
  engine::Event<int> event;
  std::vector<std::string> calls;
  // Declared ahead of the handlers because the first handler resets two of them by reference while
  // the dispatch is running.
  engine::Subscription first, second, third;
  first = event.Subscribe([&](int) {
    calls.push_back("first");
    second.Reset();  // removes a handler that has not run yet
    first.Reset();   // and itself
  });
  second = event.Subscribe([&](int) { calls.push_back("second"); });
  third = event.Subscribe([&](int) {
    calls.push_back("third");
    // Subscribing during a dispatch waits for the next one.
    static engine::Subscription late;
    // The subscription is static so that it lasts after this handler returns; a local one would
    // unsubscribe at the closing brace. The Active check keeps the second dispatch from
    // subscribing again.
    if (!late.Active()) late = event.Subscribe([&](int) { calls.push_back("late"); });
  });
  event.Invoke(1);
  // The first handler removed the second before its turn, and the late one was added too late for
  // this dispatch.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  calls.clear();
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));
}

TEST(CoreEvents, ASubscriptionEndsWithItsHolder) {
  engine::Event<> event;
  int n = 0;
  {
    engine::Subscription s = event.Subscribe([&] { ++n; });
    event.Invoke();
  }
  // The subscription left its scope above, so this call finds no handler and n stays 1.
  event.Invoke();
  EXPECT_EQ(n, 1);
  EXPECT_EQ(event.HandlerCount(), 0);
  // A subscription that outlives its event is harmless.
  auto dying = std::make_unique<engine::Event<>>();
  engine::Subscription orphan = dying->Subscribe([] {});
  dying.reset();
  orphan.Reset();
}

TEST(CoreLifetime, DelayedDestroyCountsGameTime) {
  HeadlessWorld w(0.1f);
  GameObject* g = w->CreateGameObject("g");
  Ref<GameObject> ref(g);
  // With 0.1 s frames, three steps reach 0.3 s and the object is still there; the fourth reaches
  // 0.4 s, past the 0.35 s delay.
  w->Destroy(g, 0.35f);
  w.Step(3);
  EXPECT_TRUE(ref);
  w.Step(1);
  EXPECT_FALSE(ref);
}

// Many objects and components going in one frame, between others and in several ways, must
// leave the rest updating, and listed, in the order they were made.
struct UpdateNote : Component {
  QB_COMPONENT(UpdateNote, engine::Component)
 public:
  std::vector<std::string>* log = nullptr;
  // There is no null check, so log has to be set before the first Update; make does it right after
  // adding the component.
  void Update() override { log->push_back(gameObject().name()); }
};

TEST(CoreLifetime, SurvivorsKeepCreationOrderThroughManyDestroys) {
  HeadlessWorld w;
  std::vector<std::string> log;
  std::vector<GameObject*> made;
  auto make = [&](const std::string& name) {
    GameObject* g = w->CreateGameObject(name);
    g->AddComponent<UpdateNote>()->log = &log;
    made.push_back(g);
  };
  for (int i = 0; i < 40; ++i) make("o" + std::to_string(i));
  w.Step();
  for (int round = 0; round < 3; ++round) {
    // Deferred, immediate and component-only removals, from the front, middle and back.
    std::vector<std::string> expected;
    std::vector<GameObject*> next;
    for (size_t i = 0; i < made.size(); ++i) {
      GameObject* g = made[i];
      // Adding the round shifts the pattern, so other positions are hit each time. In round 0,
      // object 0 gets k = 0 and a deferred destroy, 6 gets k = 1 and goes at once, 3 loses only
      // its component, and 1 and 8 survive.
      const size_t k = (i + static_cast<size_t>(round)) % 5;
      if (k == 0)
        w->Destroy(g);
      else if (k == 1 && i % 2 == 0)
        w->DestroyImmediate(g);
      else if (k == 3 && i % 3 == 0)
        w->Destroy(g->GetComponent<UpdateNote>());
      else {
        expected.push_back(g->name());
        next.push_back(g);
      }
    }
    // New objects are made after the removals were asked for, so they must come after all
    // survivors even if places before them became free.
    for (int i = 0; i < 6; ++i) {
      make("r" + std::to_string(round) + "n" + std::to_string(i));
      next.push_back(made.back());
      expected.push_back(made.back()->name());
    }
    w.Step();  // the removals take effect; the new ones start
    // Drops what was logged in the frame of the removals, so that the comparison covers exactly
    // one full frame.
    log.clear();
    w.Step();
    EXPECT_EQ(log, expected) << "round " << round;
    std::vector<std::string> listed;
    // Objects that lost only their component are still in the world's list, so they are filtered
    // out before comparing.
    for (GameObject* g : w->AllObjects())
      if (g->GetComponent<UpdateNote>()) listed.push_back(g->name());
    EXPECT_EQ(listed, expected) << "round " << round;
    // Also drops the pointers to destroyed objects, which the next round must not touch.
    made = next;
  }
}

}  // namespace

// Each root counts the changes in its own hierarchy, and a move counts in both hierarchies.
TEST(CoreStructure, EachRootCountsTheChangesOfItsOwnHierarchy) {
  HeadlessWorld w;
  GameObject* a = w->CreateGameObject("A");
  GameObject* b = w->CreateGameObject("B");
  GameObject* child = w->CreateGameObject("Child", &a->transform());
  w.Step();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool inA, inB;
  };
  // The rows run in order and build on each other: the Probe added in the second is disabled in
  // the third, and the child moved to B in the fifth is therefore destroyed under B in the last.
  const Case cases[] = {
      {"an object made under B", [&] { w->CreateGameObject("New", &b->transform()); }, false, true},
      {"a component added under A", [&] { child->AddComponent<Probe>(); }, true, false},
      {"a component disabled under A", [&] { child->GetComponent<Probe>()->SetEnabled(false); }, true, false},
      {"an object hidden under A", [&] { child->SetActive(false); }, true, false},
      {"an object moved from A to B", [&] { child->transform().SetParent(&b->transform(), false); }, true, true},
      {"an object destroyed under B", [&] { w->DestroyImmediate(child); }, false, true},
  };
  for (const Case& c : cases) {
    const auto beforeA = a->hierarchyChanges(), beforeB = b->hierarchyChanges();
    const auto beforeWorld = w->structureVersion();
    c.change();
    // Only whether the count changed is compared, not by how much, so one operation may raise it
    // more than once.
    EXPECT_EQ(a->hierarchyChanges() != beforeA, c.inA) << c.what;
    EXPECT_EQ(b->hierarchyChanges() != beforeB, c.inB) << c.what;
    EXPECT_NE(w->structureVersion(), beforeWorld) << c.what;
  }
}
