#pragma once
// Base of every behaviour attached to a GameObject.
//
// Lifecycle, called by the World: Awake when created (or on first activation), OnEnable and
// OnDisable as it becomes active and enabled or stops being so, Start once before its first
// FixedUpdate and Update, then every frame Update and LateUpdate and every physics step
// FixedUpdate, OnDestroy when it goes. Contacts, focus and pause arrive as they happen.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider2D;
struct Collision2D;

class Component : public Lifetime {
 public:
  static const ComponentType* StaticType() {
    static const ComponentType type{"Component", nullptr};
    return &type;
  }
  virtual const ComponentType* Type() const { return StaticType(); }
  std::string_view TypeName() const { return Type()->name; }
  template <class T>
  bool IsA() const {
    return (type_ ? type_ : Type())->IsA(T::StaticType());
  }

  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Routines owned by this component; they end when it is destroyed or its object deactivated.
  unsigned StartCoroutine(Routine routine, std::string name = {});
  void StopCoroutine(const std::string& name);
  void StopCoroutine(unsigned id);
  void StopAllCoroutines();
  bool IsCoroutineRunning(const std::string& name) const;

  // Called by the World only.
  void Internal_Attach(GameObject& owner);
  void Internal_SetEnabledSilent(bool value) { enabled_ = value; }

 protected:
  friend class World;
  friend class GameObject;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // Left empty, each tells the World once that the component has no use for it, so frames do
  // not keep calling it: an override does not call these.
  virtual void Update() { lacksUpdate_ = true; }
  virtual void FixedUpdate() { lacksFixedUpdate_ = true; }
  virtual void LateUpdate() { lacksLateUpdate_ = true; }
  virtual void OnDestroy() {}

 public:
  // Contact and application callbacks are public so the systems that detect them can deliver.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationPause(bool) {}

 private:
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;
  const ComponentType* type_ = nullptr;  // Type(), kept once attached (lookups ask it often)
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;    // in the World's list of Starts to run
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroying_ = false;
  bool lacksUpdate_ = false;
  bool lacksFixedUpdate_ = false;
  bool lacksLateUpdate_ = false;
  size_t liveIndex_ = SIZE_MAX;  // its slot in the World's live list, so removal need not search
};

}  // namespace engine

// GameObject completes the template members above.
#include "engine/core/game_object.h"
