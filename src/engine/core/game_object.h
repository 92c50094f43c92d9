#pragma once
// A node of the scene: name, tag, layer, active flag, a Transform and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class World;

class GameObject : public Lifetime {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }

  // The scene this object belongs to (0: kept across loads).
  int sceneId() const { return sceneId_; }
  bool hidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }
  // Set once Destroy has been asked for; the object lives on until the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  // Adds an already constructed component (the scene loader uses this).
  Component* AttachComponent(std::unique_ptr<Component> component, bool runLifecycle = true);
  // Room for `count` more components, for a builder that knows how many come.
  void ReserveComponents(size_t count) { components_.reserve(components_.size() + count); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (c && c->IsAlive() && Matches<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (c && c->IsAlive() && Matches<T>(*c)) out.push_back(static_cast<T*>(c.get()));
    return out;
  }
  // Depth-first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_.children())
      if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->transform_.parent() ? &g->transform_.parent()->gameObject() : nullptr) {
      if (!includeInactive && !g->activeInHierarchy_) continue;
      if (T* c = g->GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // On a root: changes whenever an object is created, destroyed, moved in or out or
  // (de)activated in its hierarchy, or a component there is added, destroyed, enabled or
  // disabled. The world-wide count is World::structureVersion(); this one lets a system that
  // reads a few hierarchies (the interface's canvases) skip the changes of the others.
  std::uint64_t hierarchyChanges() const { return hierarchyChanges_; }

  // Called by the engine only.
  void OnParentChanged();
  void Internal_SetSceneId(int id) { sceneId_ = id; }
  void Internal_MarkDestroyRequested() { destroyRequested_ = true; }
  void Internal_RemoveComponent(Component* c);
  void Internal_UpdateActiveInHierarchy();
  void Internal_SetActiveSelfSilent(bool active) {
    activeSelf_ = active;
    Internal_UpdateActiveInHierarchy();
  }
  void Internal_SetLayerSilent(int layer) { layer_ = layer; }
  // Counts a change in this object's hierarchy on its root (see hierarchyChanges()).
  void Internal_NoteHierarchyChange();

 private:
  friend class World;
  template <class T>
  static bool Matches(const Component& c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (Transform* child : transform_.children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool hidden_ = false;
  bool destroyRequested_ = false;
  int sceneId_ = 0;
  std::uint64_t hierarchyChanges_ = 0;
  size_t worldIndex_ = SIZE_MAX;  // its slot in the World's object list, so removal need not search
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

namespace engine {
template <class T>
bool GameObject::Matches(const Component& c) {
  return c.IsA<T>();
}
}  // namespace engine

namespace engine {
inline void Component::Internal_Attach(GameObject& owner) {
  gameObject_ = &owner;
  transform_ = &owner.transform();
  type_ = Type();
}
inline Transform& Component::transform() const { return *transform_; }

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
}  // namespace engine
