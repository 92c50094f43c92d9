#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/serialization/template_asset.h"

namespace engine {

namespace {
World*& CurrentSlot() {
  static World* current = nullptr;
  return current;
}

template <class F>
void ForSubtree(GameObject& g, F&& f) {
  f(g);
  // Copy: a callback may re-parent.
  const std::vector<Transform*> children = g.transform().children();
  for (Transform* c : children) ForSubtree(c->gameObject(), f);
}
}  // namespace

World::World() : previous_(CurrentSlot()) { CurrentSlot() = this; }

World::~World() {
  // Tear down without lifecycle callbacks into a half-destroyed world.
  for (auto& g : owned_)
    if (g) {
      for (auto& c : g->components()) c->Internal_MarkDead();
    }
  routines_.Clear();
  systems_.clear();
  owned_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  if (CurrentSlot() == this) CurrentSlot() = previous_;
}

World* World::Current() { return CurrentSlot(); }
World& World::Get() { return *CurrentSlot(); }

// --- objects ------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* g = owned.get();
  g->Internal_SetSceneId(activeSceneId_);
  objects_.push_back(g);
  owned_.push_back(std::move(owned));
  if (parent) g->transform().SetParent(parent, false);
  g->Internal_UpdateActiveInHierarchy();
  return g;
}

void World::Internal_OnComponentAttached(Component& c, bool runLifecycle) {
  if (!runLifecycle) return;
  if (c.gameObject().activeInHierarchy()) {
    Awake(c);
    if (c.enabled()) Enable(c);
  }
}

void World::Awake(Component& c) {
  if (c.awoken_) return;
  c.awoken_ = true;
  live_.push_back(&c);
  pendingStart_.emplace_back(&c);
  c.Awake();
}

void World::Enable(Component& c) {
  if (c.enabledCalled_ || !c.IsAlive()) return;
  c.enabledCalled_ = true;
  c.OnEnable();
}

void World::Disable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

void World::AwakeAndEnable(GameObject& g) {
  // Copy: Awake may add components.
  std::vector<Component*> comps;
  for (const auto& c : g.components()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!c->IsAlive() || !g.activeInHierarchy()) continue;
    Awake(*c);
    if (c->enabled() && g.activeInHierarchy()) Enable(*c);
  }
}

void World::Internal_ActivateNew(GameObject& root) {
  ForSubtree(root, [&](GameObject& g) {
    g.Internal_UpdateActiveInHierarchy();
  });
  ForSubtree(root, [&](GameObject& g) {
    if (g.activeInHierarchy() && g.IsAlive()) AwakeAndEnable(g);
  });
}

void World::Internal_OnActiveChanged(GameObject& root) {
  // Recompute the subtree, remembering who changed.
  std::vector<GameObject*> turnedOn, turnedOff;
  ForSubtree(root, [&](GameObject& g) {
    const bool before = g.activeInHierarchy();
    g.Internal_UpdateActiveInHierarchy();
    if (before != g.activeInHierarchy()) (g.activeInHierarchy() ? turnedOn : turnedOff).push_back(&g);
  });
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

void World::Destroy(GameObject* object, float delay) {
  if (!object || !object->IsAlive()) return;
  if (delay > 0) {
    delayedDestroy_.push_back({time_.time + delay, Ref<GameObject>(object)});
    return;
  }
  if (object->destroyRequested()) return;
  object->Internal_MarkDestroyRequested();
  pendingDestroy_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || !component->IsAlive() || component->destroying_) return;
  component->destroying_ = true;
  pendingComponentDestroy_.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  DestroyNow(*object);
}

void World::DestroyImmediate(Component* component) {
  if (!component || !component->IsAlive()) return;
  DestroyComponentNow(*component);
}

void World::DestroyComponentNow(Component& c) {
  c.destroying_ = true;
  Disable(c);
  routines_.StopAll(c);
  if (c.awoken_) c.OnDestroy();
  auto it = std::find(live_.begin(), live_.end(), &c);
  if (it != live_.end()) *it = nullptr;
  needsCompact_ = true;
  GameObject& g = c.gameObject();
  // Keep the memory until the end of the frame: the caller may be this very component.
  for (auto& owned : const_cast<std::vector<std::unique_ptr<Component>>&>(g.components()))
    if (owned.get() == &c) {
      c.Internal_MarkDead();
      componentGraveyard_.push_back(std::move(owned));
      break;
    }
  g.Internal_RemoveComponent(nullptr);
}

void World::DestroyNow(GameObject& root) {
  // Collect the subtree first; callbacks may change the hierarchy.
  std::vector<GameObject*> all;
  ForSubtree(root, [&](GameObject& g) { all.push_back(&g); });
  for (GameObject* g : all) {
    g->Internal_MarkDestroyRequested();
    for (const auto& c : g->components()) {
      Disable(*c);
      routines_.StopAll(*c);
    }
  }
  for (GameObject* g : all) {
    for (const auto& c : g->components()) {
      if (c->awoken_ && !c->destroying_) {
        c->destroying_ = true;
        c->OnDestroy();
      }
      c->destroying_ = true;
    }
    for (auto& s : systems_) s->OnObjectDestroyed(*g);
  }
  if (root.transform().parent()) {
    Transform* p = root.transform().parent();
    auto& siblings = const_cast<std::vector<Transform*>&>(p->children());
    std::erase(siblings, &root.transform());
    root.transform().parent_ = nullptr;
  }
  for (GameObject* g : all) {
    for (const auto& c : g->components()) {
      auto it = std::find(live_.begin(), live_.end(), c.get());
      if (it != live_.end()) *it = nullptr;
      c->Internal_MarkDead();
    }
    g->Internal_MarkDead();
    auto it = std::find(objects_.begin(), objects_.end(), g);
    if (it != objects_.end()) {
      const size_t idx = static_cast<size_t>(it - objects_.begin());
      *it = nullptr;
      graveyard_.push_back(std::move(owned_[idx]));
    }
  }
  needsCompact_ = true;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject& root = object->transform().root()->gameObject();
  ForSubtree(root, [](GameObject& g) { g.Internal_SetSceneId(0); });
}

GameObject* World::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (GameObject* g : objects_)
      if (g && g->IsAlive() && g->activeInHierarchy() && g->name() == nameOrPath) return g;
    return nullptr;
  }
  const std::string_view rootName = nameOrPath.substr(0, slash);
  for (GameObject* g : objects_) {
    if (!g || !g->IsAlive() || g->transform().parent() || g->name() != rootName) continue;
    if (Transform* t = g->transform().Find(nameOrPath.substr(slash + 1)))
      if (t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (GameObject* g : objects_)
    if (g && g->IsAlive() && g->activeInHierarchy() && g->tag() == tag) return g;
  return nullptr;
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* g : objects_)
    if (g && g->IsAlive()) out.push_back(g);
  return out;
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* g : objects_)
    if (g && g->IsAlive() && !g->transform().parent()) out.push_back(g);
  return out;
}

// --- scenes -------------------------------------------------------------------------------

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = std::move(name);
  pendingLoads_.push_back({op, time_.frameCount});
  return op;
}

void World::ProcessSceneLoads() {
  if (pendingLoads_.empty()) return;
  std::vector<PendingLoad> ready;
  std::vector<PendingLoad> later;
  for (auto& p : pendingLoads_) (p.requestedFrame < time_.frameCount ? ready : later).push_back(p);
  pendingLoads_ = std::move(later);
  for (auto& p : ready) {
    std::shared_ptr<const TemplateAsset> scene = sceneSource ? sceneSource(p.op->sceneName) : nullptr;
    if (!scene) {
      Debug::LogError("Scene '" + p.op->sceneName + "' couldn't be loaded");
      p.op->isDone = true;
      p.op->progress = 1;
      continue;
    }
    for (auto& s : systems_) s->OnSceneUnloading(*this);
    for (GameObject* g : RootObjects())
      if (g->IsAlive() && g->sceneId() == activeSceneId_) DestroyNow(*g);
    activeSceneId_ = ++sceneSerial_;
    activeSceneName_ = p.op->sceneName;
    scene->InstantiateScene(*this);
    p.op->isDone = true;
    p.op->progress = 1;
    sceneActivated.Invoke(activeSceneName_);
  }
}

// --- frame --------------------------------------------------------------------------------

void World::AddSystem(std::unique_ptr<EngineSystem> system, std::initializer_list<FramePhase> phases) {
  EngineSystem* raw = system.get();
  systemsByType_[std::type_index(typeid(*raw))] = raw;
  slots_.push_back({raw, std::vector<FramePhase>(phases)});
  systems_.push_back(std::move(system));
}

void World::RunSystems(FramePhase phase, float dt) {
  for (auto& slot : slots_)
    if (std::find(slot.phases.begin(), slot.phases.end(), phase) != slot.phases.end())
      slot.system->Run(*this, phase, dt);
}

void World::ForEachLive(void (Component::*method)()) {
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (!c || !c->started_ || !c->enabled_ || !c->gameObject().activeInHierarchy()) continue;
    (c->*method)();
  }
}

void World::RunStarts() {
  // Components created by a Start get theirs in the same pass.
  for (int pass = 0; pass < 8 && !pendingStart_.empty(); ++pass) {
    std::vector<Ref<Component>> batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || c->started_) continue;
      if (!c->enabled_ || !c->gameObject().activeInHierarchy()) {
        pendingStart_.push_back(ref);  // waits until it is active and enabled
        continue;
      }
      c->started_ = true;
      c->Start();
    }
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
  while (fixedAccumulator_ >= step - 1e-6 && guard++ < 16) {
    fixedAccumulator_ -= step;
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    ForEachLive(&Component::FixedUpdate);
    RunSystems(FramePhase::FixedStep, time_.fixedDeltaTime);
    RunSystems(FramePhase::AfterFixed, time_.fixedDeltaTime);
    time_.inFixedStep = false;
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

float World::fixedStepAlpha() const {
  if (time_.fixedDeltaTime <= 0) return 1;
  return std::clamp(static_cast<float>(fixedAccumulator_ / time_.fixedDeltaTime), 0.0f, 1.0f);
}

void World::Frame(float unscaledDeltaTime) {
  time_.frameCount++;
  time_.unscaledDeltaTime = unscaledDeltaTime;
  time_.deltaTime = std::min(unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaledDeltaTime;

  input_.BeginFrame();
  RunSystems(FramePhase::PollInput, unscaledDeltaTime);
  ProcessSceneLoads();
  RunStarts();
  FixedSteps();
  ForEachLive(&Component::Update);
  routines_.Tick(time_.time, time_.unscaledTime);
  RunSystems(FramePhase::Tweens, time_.deltaTime);
  RunSystems(FramePhase::Animation, time_.deltaTime);
  ForEachLive(&Component::LateUpdate);
  RunSystems(FramePhase::Render, time_.deltaTime);
  ProcessDestroys();
  RunSystems(FramePhase::EndOfFrame, time_.deltaTime);
}

void World::ProcessDestroys() {
  for (size_t i = 0; i < delayedDestroy_.size();) {
    if (!delayedDestroy_[i].object) {
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
    } else if (time_.time >= delayedDestroy_[i].due - 1e-6f) {
      Destroy(delayedDestroy_[i].object.Get());
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may ask for more destroys; they are handled in the same pass.
  for (int pass = 0; pass < 8 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++pass) {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& c : comps)
      if (c) DestroyComponentNow(*c);
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& g : objs)
      if (g) DestroyNow(*g);
  }
  routines_.Prune();
  graveyard_.clear();
  componentGraveyard_.clear();
  if (needsCompact_) Compact();
}

void World::Compact() {
  needsCompact_ = false;
  std::erase(live_, nullptr);
  size_t w = 0;
  for (size_t r = 0; r < objects_.size(); ++r) {
    if (!objects_[r]) continue;
    objects_[w] = objects_[r];
    owned_[w] = std::move(owned_[r]);
    ++w;
  }
  objects_.resize(w);
  owned_.resize(w);
}

void World::BroadcastApplicationFocus(bool focus) {
  for (Component* c : std::vector<Component*>(live_))
    if (c && c->IsAlive()) c->OnApplicationFocus(focus);
}

void World::BroadcastApplicationPause(bool paused) {
  for (auto& s : systems_) s->OnApplicationPause(paused);
  for (Component* c : std::vector<Component*>(live_))
    if (c && c->IsAlive()) c->OnApplicationPause(paused);
}

// --- shorthands ---------------------------------------------------------------------------

GameObject* Instantiate(const TemplateAsset& asset, Transform* parent) { return World::Get().Instantiate(asset, parent); }
GameObject* Instantiate(const TemplateAsset& asset, Vector3 position, Quaternion rotation, Transform* parent) {
  return World::Get().Instantiate(asset, position, rotation, parent);
}
void Destroy(GameObject* object, float delay) { World::Get().Destroy(object, delay); }
void Destroy(Component* component) { World::Get().Destroy(component); }
void DontDestroyOnLoad(GameObject* object) { World::Get().DontDestroyOnLoad(object); }

float Time::deltaTime() { return World::Get().time().inFixedStep ? World::Get().time().fixedDeltaTime : World::Get().time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Get().time().unscaledDeltaTime; }
float Time::timeScale() { return World::Get().time().timeScale; }
void Time::SetTimeScale(float scale) { World::Get().time().timeScale = std::max(0.0f, scale); }
float Time::time() { return World::Get().time().time; }
float Time::unscaledTime() { return World::Get().time().unscaledTime; }
float Time::fixedDeltaTime() { return World::Get().time().fixedDeltaTime; }
int Time::frameCount() { return World::Get().time().frameCount; }

}  // namespace engine
