#pragma once
// The World owns every GameObject, runs the frame in a fixed order, loads scenes by name and
// defers destruction to one safe point at the end of the frame.
//
// Frame order: poll input → finish pending scene loads → Start of new components → fixed steps
// (FixedUpdate, physics, contacts) → Update → routines → tweens → animators → LateUpdate →
// render → end of frame (destroys).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/platform/input.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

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
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that static helpers (Time, Input, Object lookups) use: the latest one alive.
  static World* Current();
  static World& Get();

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }
  InputState& input() { return input_; }

  // --- objects --------------------------------------------------------------------------
  GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  // Instantiates the template's root (and its children); Awake/OnEnable run before it returns.
  GameObject* Instantiate(const TemplateAsset& asset, Transform* parent = nullptr);
  GameObject* Instantiate(const TemplateAsset& asset, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  // Copies a live object and its children, components and fields (references inside the copied
  // hierarchy point at the copies).
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);

  // Destroyed at the end of this frame, or once `delay` seconds of game time have passed.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  void DontDestroyOnLoad(GameObject* object);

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
      for (T* c : g->GetComponents<T>()) out.push_back(c);
    }
    return out;
  }
  // An active object by name, or by a path of names from a root ("Canvas/Popup/Close").
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  // Every live object, in creation order.
  std::vector<GameObject*> AllObjects() const;
  std::vector<GameObject*> RootObjects() const;

  // --- scenes ---------------------------------------------------------------------------
  // Replaces the loaded scene at the start of a later frame; objects kept with
  // DontDestroyOnLoad survive.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
  const std::string& activeSceneName() const { return activeSceneName_; }
  int activeSceneId() const { return activeSceneId_; }
  bool HasPendingSceneLoad() const { return !pendingLoads_.empty(); }
  // Raised when a newly loaded scene has become the active one (after its objects awoke).
  Event<const std::string&> sceneActivated;
  // Where scene files come from (set by the application; tests may set their own).
  std::function<std::shared_ptr<const TemplateAsset>(const std::string&)> sceneSource;

  // --- frame ----------------------------------------------------------------------------
  void Frame(float unscaledDeltaTime);
  void AddSystem(std::unique_ptr<EngineSystem> system, std::initializer_list<FramePhase> phases);
  template <class S>
  S* GetSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(S)));
    return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
  }
  // How far this frame has got from the last fixed step towards the next one, 0..1: the share
  // of a step that interpolated bodies are drawn past their previous pose.
  float fixedStepAlpha() const;
  void BroadcastApplicationFocus(bool focus);
  void BroadcastApplicationPause(bool paused);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- used by GameObject/Component ----------------------------------------------------
  void Internal_OnComponentAttached(Component& c, bool runLifecycle);
  void Internal_OnActiveChanged(GameObject& root);
  void Internal_OnEnabledChanged(Component& c);
  void Internal_OnLayerChanged(GameObject& g);
  // Runs Awake/OnEnable for a freshly built hierarchy (after its fields were set).
  void Internal_ActivateNew(GameObject& root);

 private:
  void AwakeAndEnable(GameObject& g);
  void Awake(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void RunStarts();
  void FixedSteps();
  void ForEachLive(void (Component::*method)());
  void ProcessSceneLoads();
  void ProcessDestroys();
  void DestroyNow(GameObject& g);
  void DestroyComponentNow(Component& c);
  void RunSystems(FramePhase phase, float dt);
  void Compact();

  TimeState time_;
  RoutineScheduler routines_;
  InputState input_;
  double fixedAccumulator_ = 0;

  std::vector<GameObject*> objects_;               // creation order; null when gone
  std::vector<std::unique_ptr<GameObject>> owned_;  // parallel to objects_
  std::vector<Component*> live_;                   // awoken components; null when gone
  std::vector<Ref<Component>> pendingStart_;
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
  bool quitRequested_ = false;
  World* previous_ = nullptr;
};

// Shorthands for gameplay code: they act on World::Current().
GameObject* Instantiate(const TemplateAsset& asset, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateAsset& asset, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Get().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
