#pragma once
// The World owns every GameObject, runs the frame in a fixed order, loads scenes by name and
// defers destruction to one safe point at the end of the frame.
//
// Frame order: poll input → finish pending scene loads → Start of new components → fixed steps
// (FixedUpdate, physics, contacts) → Update → routines → tweens → animators → LateUpdate →
// render → end of frame (destroys).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/input_state.h"
#include "engine/base/math.h"
#include "engine/core/engine_system.h"
#include "engine/core/event.h"
#include "engine/core/front_stack.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

namespace detail {
// A small number of its own for each type asked for, in the order first asked.
inline size_t NextSystemTypeSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}
template <class S>
size_t SystemTypeSlot() {
  static const size_t slot = NextSystemTypeSlot();
  return slot;
}
}  // namespace detail

class TemplateAsset;
class Resources;

// A scene load in progress.
struct AsyncOperation {
  std::string sceneName;
  bool isDone = false;
  float progress = 0;
};

class World {
 public:
  // A new world is not current: static helpers go on using the current one until this one is
  // made current (MakeCurrent, CurrentWorldScope).
  World();
  // Tears down without lifecycle callbacks: routines, systems, then objects. When this world
  // is current, the world a CurrentWorldScope saved before it becomes current again, or none.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that static helpers (Time, Input, Physics2D, tweens, the object shorthands,
  // single instances) act on, or null. Only MakeCurrent and CurrentWorldScope change it.
  static World* Current();
  // Current(), which must be set: aborts with a message when no world is current.
  static World& Get();
  // Makes this the current world until another is made current or this one is destroyed.
  void MakeCurrent();

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }
  InputState& input() { return input_; }
  // What stands in front of this world: the layers the back key leaves, the open popups.
  FrontStack& front() { return front_; }
  const FrontStack& front() const { return front_; }

  // --- objects --------------------------------------------------------------------------
  // Returned objects are owned by the world and valid until destroyed; keep a Ref<GameObject>
  // past the current call.
  // A new active object, at the origin or under `parent` (keeping its local pose). Components
  // added to it awake at once.
  GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  // Instantiates the template's root (and its children); Awake/OnEnable run before it returns.
  GameObject* Instantiate(const TemplateAsset& asset, Transform* parent = nullptr);
  GameObject* Instantiate(const TemplateAsset& asset, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  // The same, with `prepare` run on the new root before anything in it wakes: it may place the
  // copy, set its fields or hide it. A body is then made where the copy stands, and what is
  // hidden wakes only when shown.
  GameObject* Instantiate(const TemplateAsset& asset, Transform* parent,
                          const std::function<void(GameObject&)>& prepare);
  // Copies a live object and its children, components and fields (references inside the copied
  // hierarchy point at the copies). The copy is named "<name>(Clone)".
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);

  // Destroyed at the end of this frame, or once `delay` seconds of game time have passed.
  // Null or already destroyed: nothing happens.
  void Destroy(GameObject* object, float delay = 0);
  // The component alone, at the end of this frame.
  void Destroy(Component* component);
  // OnDisable and OnDestroy run before it returns; the memory stays until the end of the frame,
  // so the caller may be the destroyed object itself.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  // The object's whole hierarchy, from its root, survives scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // The first T on an active object (or any, with includeInactive), in creation order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* g : objects_) {
      if (!g || !g->IsAlive() || (!includeInactive && !g->activeInHierarchy())) continue;
      if (T* c = g->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* g : objects_) {
      if (!g || !g->IsAlive() || (!includeInactive && !g->activeInHierarchy())) continue;
      for (const auto& c : g->components())
        if (c && c->IsAlive() && c->template IsA<T>()) out.push_back(static_cast<T*>(c.get()));
    }
    return out;
  }
  // An active object by name, or by a path of names from a root ("Canvas/Popup/Close").
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  // Every live object, in creation order.
  std::vector<GameObject*> AllObjects() const;
  // The same into `out` (cleared first), whose memory a caller asking every frame keeps.
  void AllObjects(std::vector<GameObject*>& out) const;
  std::vector<GameObject*> RootObjects() const;

  // --- scenes ---------------------------------------------------------------------------
  // Replaces the loaded scene at the start of a later frame; objects kept with
  // DontDestroyOnLoad survive. The operation is shared with the caller and marked done once
  // the scene is active (or could not be found, which is logged).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
  const std::string& activeSceneName() const { return activeSceneName_; }
  // Changes with every load; 0 is the id of objects kept across loads.
  int activeSceneId() const { return activeSceneId_; }
  bool HasPendingSceneLoad() const { return !pendingLoads_.empty(); }
  // Raised when a newly loaded scene has become the active one (after its objects awoke).
  Event<const std::string&> sceneActivated;
  // Where scene files come from (set by the application; tests may set their own).
  std::function<std::shared_ptr<const TemplateAsset>(const std::string&)> sceneSource;

  // --- frame ----------------------------------------------------------------------------
  // Runs one whole frame in the order above; not to be called from inside a frame.
  void Frame(float unscaledDeltaTime);
  // The world owns the system; it runs in the given phases, in the order systems were added.
  void AddSystem(std::unique_ptr<EngineSystem> system, std::initializer_list<FramePhase> phases);
  // The system of exactly type S, or null; owned by the world.
  template <class S>
  S* GetSystem() const {
    // Asked for many times a frame: each type remembers its answer in a slot of its own.
    const size_t slot = detail::SystemTypeSlot<S>();
    if (slot < systemCache_.size() && systemCache_[slot].known) return static_cast<S*>(systemCache_[slot].system);
    auto it = systemsByType_.find(std::type_index(typeid(S)));
    EngineSystem* found = it == systemsByType_.end() ? nullptr : it->second;
    if (slot >= systemCache_.size()) systemCache_.resize(slot + 1);
    systemCache_[slot] = {found, true};
    return static_cast<S*>(found);
  }
  // How far this frame has got from the last fixed step towards the next one, 0..1: the share
  // of a step that interpolated bodies are drawn past their previous pose.
  float fixedStepAlpha() const;
  // OnApplicationFocus / OnApplicationPause to every awoken live component (pause to the
  // systems first), at once.
  void BroadcastApplicationFocus(bool focus);
  void BroadcastApplicationPause(bool paused);
  // Asks the program's frame loop to stop after this frame.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Changes whenever an object is created, destroyed, re-parented or (de)activated, or a
  // component is added, destroyed, enabled or disabled: what is unchanged since an earlier
  // reading has the same objects, components and hierarchy. Sibling order is not counted.
  // GameObject::hierarchyChanges() counts the same for one root's hierarchy.
  std::uint64_t structureVersion() const { return structureVersion_; }

  // --- used by GameObject/Component ----------------------------------------------------
  void Internal_OnComponentAttached(Component& c, bool runLifecycle);
  void Internal_OnActiveChanged(GameObject& root);
  void Internal_OnEnabledChanged(Component& c);
  void Internal_OnLayerChanged(GameObject& g);
  // Runs Awake/OnEnable for a freshly built hierarchy (after its fields were set).
  void Internal_ActivateNew(GameObject& root);

 private:
  // lifecycle dispatch and the frame (world_frame.cpp)
  void AwakeAndEnable(GameObject& g);
  void Awake(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void RunStarts();
  void FixedSteps();
  // Calls `method` on the started, enabled and active components of `list`, dropping those
  // that turn out to lack it.
  void ForEachLive(std::vector<Component*>& list, void (Component::*method)(), bool Component::*lacks);
  // Before the memory of the frame's destroyed components goes.
  void DropDestroyedFromCallbackLists();
  void RunSystems(FramePhase phase, float dt);
  // time (world_time.cpp)
  void AdvanceTime(float unscaledDeltaTime);
  // scenes (world_scenes.cpp)
  void ProcessSceneLoads();
  // objects (world_objects.cpp)
  void ProcessDestroys();
  void DestroyNow(GameObject& g);
  void DestroyComponentNow(Component& c);
  void DropFromLive(Component& c);
  void Compact();

  TimeState time_;
  RoutineScheduler routines_;
  InputState input_;
  FrontStack front_;
  double fixedAccumulator_ = 0;

  std::vector<GameObject*> objects_;                // creation order; null when gone
  std::vector<std::unique_ptr<GameObject>> owned_;  // parallel to objects_
  std::vector<Component*> live_;                    // awoken components; null when gone
  // The awoken components that may have each per-frame callback, in the order of live_; those
  // destroyed stay until the frame's end (dead, and skipped).
  std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> startBatch_;  // empty; its room is reused by RunStarts
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  struct Delayed {
    float due;
    Ref<GameObject> object;
  };
  std::vector<Delayed> delayedDestroy_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  bool needsCompact_ = false;
  std::uint64_t structureVersion_ = 0;
  // Counts a change of objects, components or hierarchy at `g`, world-wide and on g's root.
  void NoteStructureChange(GameObject& g) {
    ++structureVersion_;
    g.Internal_NoteHierarchyChange();
  }

  struct PendingLoad {
    std::shared_ptr<AsyncOperation> op;
    int requestedFrame;
  };
  std::vector<PendingLoad> pendingLoads_;
  std::string activeSceneName_;
  int activeSceneId_ = 1;
  int sceneSerial_ = 1;

  struct SystemSlot {
    EngineSystem* system;
    std::vector<FramePhase> phases;
  };
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<SystemSlot> slots_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
  struct CachedSystem {
    EngineSystem* system = nullptr;
    bool known = false;
  };
  mutable std::vector<CachedSystem> systemCache_;  // by detail::SystemTypeSlot; emptied when a system is added
  bool quitRequested_ = false;
};

// Makes `world` current for the scope's life, then makes the world that was current before
// current again (none if that one has been destroyed meanwhile). Scopes nest, innermost
// ending first; main thread only.
class CurrentWorldScope {
 public:
  explicit CurrentWorldScope(World& world);
  ~CurrentWorldScope();
  CurrentWorldScope(const CurrentWorldScope&) = delete;
  CurrentWorldScope& operator=(const CurrentWorldScope&) = delete;

 private:
  friend class World;
  World* world_;
  World* previous_;
  CurrentWorldScope* outer_;
};

// Shorthands for gameplay code. Instantiate and FindObjectOfType act on World::Get(), the
// current world, which must be set; Destroy and DontDestroyOnLoad on the object's own world.
GameObject* Instantiate(const TemplateAsset& asset, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateAsset& asset, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Get().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
