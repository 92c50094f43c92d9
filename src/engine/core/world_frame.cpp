// The World's frame: the order of one frame, the systems, the fixed steps, and the lifecycle
// callbacks as objects and components become active, enabled or new.
#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace engine {

// Runs one frame as a fixed sequence of steps and turns changes of activity into lifecycle
// callbacks. Attaching, enabling and activating a component all lead through Awake and then
// Enable, whose flags make a repeated call harmless. Awake enters the component in live_, the
// three callback lists and pendingStart_; RunStarts empties that queue, and ForEachLive calls only
// components that are started, enabled and active. Systems run between those steps, by phase.
void World::AddSystem(std::unique_ptr<EngineSystem> system, std::initializer_list<FramePhase> phases) {
  EngineSystem* raw = system.get();
  systemsByType_[std::type_index(typeid(*raw))] = raw;
  // GetSystem may have remembered null for this type before it was added, so the answers are
  // forgotten and looked up afresh.
  systemCache_.clear();
  slots_.push_back({raw, std::vector<FramePhase>(phases)});
  systems_.push_back(std::move(system));
}

void World::RunSystems(FramePhase phase, float dt) {
  for (auto& slot : slots_)
    if (std::find(slot.phases.begin(), slot.phases.end(), phase) != slot.phases.end())
      slot.system->Run(*this, phase, dt);
}

// The count is taken first and the list is read by index, because a callback may awaken components
// and so append to it; those wait for the next call. Disabled or not yet started components are
// skipped but stay listed.
void World::ForEachLive(std::vector<Component*>& list, void (Component::*method)(), bool Component::*lacks) {
  const size_t count = list.size();
  bool dropped = false;
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c || !c->IsAlive() || !c->started_ || !c->enabled_ || !c->gameObject().activeInHierarchy()) continue;
    (c->*method)();
    // Read after the call, so a component is called at least once before it can be dropped. Its
    // entry is only nulled here, since erasing would shift the indexes still to come.
    if (c->*lacks) {
      list[i] = nullptr;
      dropped = true;
    }
  }
  if (dropped) std::erase(list, nullptr);
}

// Reads each component, so it must run before componentGraveyard_ and graveyard_ are cleared.
void World::DropDestroyedFromCallbackLists() {
  for (auto* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_})
    std::erase_if(*list, [](const Component* c) { return !c->IsAlive(); });
}

void World::RunStarts() {
  // Components created by a Start get theirs in the same pass.
  for (int pass = 0; pass < 8 && !pendingStart_.empty(); ++pass) {
    // The lists trade places with a kept one, so neither grows anew for every level built.
    std::vector<Ref<Component>> batch;
    // After the two swaps batch holds the queue and pendingStart_ is empty, so a Start that queues
    // more components does not disturb the loop below.
    batch.swap(startBatch_);
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || c->started_) continue;
      if (!c->enabled_ || !c->gameObject().activeInHierarchy()) {
        // Off the list until it is enabled again (Enable queues it): a level's hidden stars
        // are not looked at every frame.
        c->startQueued_ = false;
        continue;
      }
      c->started_ = true;
      c->Start();
    }
    batch.clear();
    startBatch_.swap(batch);
    // Stops when what was queued meanwhile is gone, disabled or hidden. The limit of 8 passes ends
    // a chain of Starts that keep creating components; the rest wait for the next frame.
    if (std::all_of(pendingStart_.begin(), pendingStart_.end(), [](const Ref<Component>& r) {
          return !r || !r->enabled() || !r->gameObject().activeInHierarchy();
        }))
      break;
  }
}

void World::FixedSteps() {
  const double step = time_.fixedDeltaTime;
  fixedAccumulator_ += time_.deltaTime;
  int guard = 0;
  // With a step of 0.02 and a frame of 0.05, two steps run and 0.01 is carried over; the next such
  // frame has 0.06 and runs three. The 1e-6 lets a step run when rounding leaves the sum a hair
  // short. At most 16 steps run per frame, and any surplus stays in the accumulator.
  while (fixedAccumulator_ >= step - 1e-6 && guard++ < 16) {
    fixedAccumulator_ -= step;
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    ForEachLive(fixedUpdaters_, &Component::FixedUpdate, &Component::lacksFixedUpdate_);
    RunSystems(FramePhase::FixedStep, time_.fixedDeltaTime);
    RunSystems(FramePhase::AfterFixed, time_.fixedDeltaTime);
    time_.inFixedStep = false;
  }
  // A step let through by the tolerance can leave a tiny negative remainder.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void World::Frame(float unscaledDeltaTime) {
  AdvanceTime(unscaledDeltaTime);
  input_.BeginFrame();
  RunSystems(FramePhase::PollInput, unscaledDeltaTime);
  ProcessSceneLoads();
  RunStarts();
  FixedSteps();
  ForEachLive(updaters_, &Component::Update, &Component::lacksUpdate_);
  routines_.Tick();
  RunSystems(FramePhase::Tweens, time_.deltaTime);
  RunSystems(FramePhase::Animation, time_.deltaTime);
  ForEachLive(lateUpdaters_, &Component::LateUpdate, &Component::lacksLateUpdate_);
  RunSystems(FramePhase::Render, time_.deltaTime);
  // Comes after rendering, so an object passed to Destroy in Update is still there for LateUpdate
  // and the Render phase.
  ProcessDestroys();
  RunSystems(FramePhase::EndOfFrame, time_.deltaTime);
}

void World::BroadcastApplicationFocus(bool focus) {
  // Walks a copy, as a callback may awaken components and make live_ grow. The copied pointers
  // hold because destroyed components keep their memory until ProcessDestroys.
  for (Component* c : std::vector<Component*>(live_))
    if (c && c->IsAlive()) c->OnApplicationFocus(focus);
}

void World::BroadcastApplicationPause(bool paused) {
  for (auto& s : systems_) s->OnApplicationPause(paused);
  for (Component* c : std::vector<Component*>(live_))
    if (c && c->IsAlive()) c->OnApplicationPause(paused);
}

// --- lifecycle dispatch -------------------------------------------------------------------

void World::Internal_OnComponentAttached(Component& c, bool runLifecycle) {
  NoteStructureChange(c.gameObject());
  if (!runLifecycle) return;
  if (c.gameObject().activeInHierarchy()) {
    Awake(c);
    if (c.enabled()) Enable(c);
  }
}

// All bookkeeping precedes the callback, so a component that destroys or re-enables itself inside
// its Awake is already findable by liveIndex_ and is not queued for Start twice.
void World::Awake(Component& c) {
  if (c.awoken_) return;
  c.awoken_ = true;
  c.liveIndex_ = live_.size();
  live_.push_back(&c);
  updaters_.push_back(&c);
  fixedUpdaters_.push_back(&c);
  lateUpdaters_.push_back(&c);
  pendingStart_.emplace_back(&c);
  c.startQueued_ = true;
  c.Awake();
}

void World::Enable(Component& c) {
  if (c.enabledCalled_ || !c.IsAlive()) return;
  c.enabledCalled_ = true;
  // Queues again a component that RunStarts took off the list while it was disabled or hidden.
  if (c.awoken_ && !c.started_ && !c.startQueued_) {
    pendingStart_.emplace_back(&c);
    c.startQueued_ = true;
  }
  c.OnEnable();
}

void World::Disable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

void World::AwakeAndEnable(GameObject& g) {
  // Copy: Awake may add components. Most objects have a few, kept off the heap.
  const size_t count = g.components().size();
  Component* few[8];
  std::vector<Component*> many;
  Component** comps = few;
  if (count > std::size(few)) {
    many.resize(count);
    comps = many.data();
  }
  for (size_t i = 0; i < count; ++i) comps[i] = g.components()[i].get();
  for (size_t i = 0; i < count; ++i) {
    Component* c = comps[i];
    // Checked anew each time, because an earlier component's Awake may have destroyed this one or
    // hidden the object.
    if (!c->IsAlive() || !g.activeInHierarchy()) continue;
    Awake(*c);
    if (c->enabled() && g.activeInHierarchy()) Enable(*c);
  }
}

void World::Internal_ActivateNew(GameObject& root) {
  // Activity is settled for the whole hierarchy first, so the first Awake already sees the right
  // state on every object in it.
  detail::ForSubtree(root, [&](GameObject& g) { g.Internal_UpdateActiveInHierarchy(); });
  detail::ForSubtree(root, [&](GameObject& g) {
    if (g.activeInHierarchy() && g.IsAlive()) AwakeAndEnable(g);
  });
}

void World::Internal_OnActiveChanged(GameObject& root) {
  NoteStructureChange(root);
  // Recompute the subtree, remembering who changed.
  std::vector<GameObject*> turnedOn, turnedOff;
  detail::ForSubtree(root, [&](GameObject& g) {
    const bool before = g.activeInHierarchy();
    g.Internal_UpdateActiveInHierarchy();
    if (before != g.activeInHierarchy()) (g.activeInHierarchy() ? turnedOn : turnedOff).push_back(&g);
  });
  // Runs only after the walk, since callbacks may change the hierarchy. Hiding an object also
  // stops its components' routines; disabling a single component does not.
  for (GameObject* g : turnedOff) {
    for (const auto& c : g->components()) {
      Disable(*c);
      routines_.StopAll(*c);
    }
  }
  for (GameObject* g : turnedOn)
    if (g->IsAlive() && g->activeInHierarchy()) AwakeAndEnable(*g);
}

void World::Internal_OnEnabledChanged(Component& c) {
  NoteStructureChange(c.gameObject());
  // On a hidden object nothing runs now; AwakeAndEnable reads the enabled flag when the object is
  // shown.
  if (!c.gameObject().activeInHierarchy()) return;
  if (c.enabled()) {
    Awake(c);
    Enable(c);
  } else {
    Disable(c);
  }
}

void World::Internal_OnLayerChanged(GameObject& g) {
  for (auto& s : systems_) s->OnLayerChanged(g);
}

}  // namespace engine
