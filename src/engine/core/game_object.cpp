/*
 * Holds the state changes of a scene node. A change to layer, activity, parent or components is
 * stored here first and then reported to the World, which therefore sees the new value. The
 * setters return early when nothing changes, so the World isn't told twice.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  for (auto& c : components_) c.reset();
  // Children own nothing here: the World owns every object.
}

void GameObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  world_->Internal_OnLayerChanged(*this);
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  world_->Internal_OnActiveChanged(*this);
}

void GameObject::Internal_UpdateActiveInHierarchy() {
  const Transform* p = transform_.parent();
  // Reads the parent's cached flag, not the whole chain, so parents must be updated before their
  // children.
  activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
}

void GameObject::Internal_NoteHierarchyChange() { ++transform_.root()->gameObject().hierarchyChanges_; }

void GameObject::OnParentChanged() {
  // A kept object's children are kept; a child takes its new root's scene.
  const Transform* p = transform_.parent();
  // An object that becomes a root keeps the scene id it had.
  if (p) sceneId_ = p->gameObject().sceneId_;
  world_->Internal_OnActiveChanged(*this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool runLifecycle) {
  Component* raw = component.get();
  // Sets the component's object, transform and cached type, which must be in place before the
  // World hears of it.
  raw->Internal_Attach(*this);
  components_.push_back(std::move(component));
  world_->Internal_OnComponentAttached(*raw, runLifecycle);
  return raw;
}

void GameObject::Internal_RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
  if (it != components_.end()) components_.erase(it);
}

}  // namespace engine
