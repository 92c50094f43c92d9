// The World's object store: creating, instantiating and destroying objects and components, and
// looking them up.
#include <algorithm>

#include "engine/core/template_asset.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace engine {

namespace {
// Keeps objects in two parallel vectors, objects_ for walking and owned_ for ownership, and ends
// them in two stages. Destroy only queues, while DestroyImmediate runs the callbacks at once; both
// leave the memory in a graveyard until ProcessDestroys frees it at the end of the frame. Ended
// entries become null, so indexes hold until Compact closes the gaps. Copies of live objects go
// through a temporary TemplateAsset, so they are built the same way as instances of an asset.
GameObject* InstantiateCopy(World& world, const GameObject& original, Transform* parent, const Vector3* position,
                            const Quaternion* rotation) {
  std::vector<std::shared_ptr<void>> externals;
  auto copy = TemplateAsset::FromObject(original, externals);
  GameObject* g = copy->Instantiate(world, parent, position, rotation);
  // The suffix is added each time, so a copy of "Star(Clone)" becomes "Star(Clone)(Clone)".
  g->SetName(original.name() + "(Clone)");
  return g;
}
}  // namespace

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  // Counted directly, as there is no object yet to hand to NoteStructureChange.
  ++structureVersion_;
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* g = owned.get();
  g->Internal_SetSceneId(activeSceneId_);
  // Taken before the push, so it is the index of the slot the object is about to fill in both
  // vectors.
  g->worldIndex_ = objects_.size();
  objects_.push_back(g);
  owned_.push_back(std::move(owned));
  if (parent) g->transform().SetParent(parent, false);
  // Must follow the parenting: whether the object is active in the hierarchy depends on its
  // parents too.
  g->Internal_UpdateActiveInHierarchy();
  return g;
}

GameObject* World::Instantiate(const TemplateAsset& asset, Transform* parent) {
  return asset.Instantiate(*this, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const TemplateAsset& asset, Vector3 position, Quaternion rotation, Transform* parent) {
  return asset.Instantiate(*this, parent, &position, &rotation);
}

GameObject* World::Instantiate(const TemplateAsset& asset, Transform* parent,
                               const std::function<void(GameObject&)>& prepare) {
  return asset.Instantiate(*this, parent, nullptr, nullptr, &prepare);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateCopy(*this, original, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  return InstantiateCopy(*this, original, parent, &position, &rotation);
}

void World::Destroy(GameObject* object, float delay) {
  if (!object || !object->IsAlive()) return;
  if (delay > 0) {
    // The object is not marked as requested, so a plain Destroy can still end it sooner. Several
    // delays may wait for one object; the earliest takes effect and the others are discarded once
    // their Ref is empty. A delay of zero or less goes to the queue below instead.
    delayedDestroy_.push_back({time_.time + delay, Ref<GameObject>(object)});
    return;
  }
  if (object->destroyRequested()) return;
  object->Internal_MarkDestroyRequested();
  pendingDestroy_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || !component->IsAlive() || component->destroying_) return;
  // Set at queueing time, so a second request in the same frame is ignored.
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
  NoteStructureChange(c.gameObject());
  c.destroying_ = true;
  Disable(c);
  routines_.StopAll(c);
  // A component that was never awoken, for example on an object that stayed hidden, gets no
  // OnDestroy.
  if (c.awoken_) c.OnDestroy();
  DropFromLive(c);
  needsCompact_ = true;
  GameObject& g = c.gameObject();
  // Keep the memory until the end of the frame: the caller may be this very component.
  for (auto& owned : const_cast<std::vector<std::unique_ptr<Component>>&>(g.components()))
    if (owned.get() == &c) {
      c.Internal_MarkDead();
      // Moving the pointer out leaves a null entry in the object's component list.
      componentGraveyard_.push_back(std::move(owned));
      break;
    }
  g.Internal_RemoveComponent(nullptr);
}

// Works in separate sweeps over the whole subtree: first OnDisable and the end of routines, then
// OnDestroy, and only then marking everything dead. An OnDestroy can thus still reach the other
// objects of the hierarchy, and the parent too.
void World::DestroyNow(GameObject& root) {
  NoteStructureChange(root);
  // Collect the subtree first; callbacks may change the hierarchy.
  std::vector<GameObject*> all;
  detail::ForSubtree(root, [&](GameObject& g) { all.push_back(&g); });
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
  // Only the root is unlinked, because the links below it join objects that end together. Left in
  // place, its entry in the parent's list would point at freed memory after this frame.
  if (root.transform().parent()) {
    Transform* p = root.transform().parent();
    auto& siblings = const_cast<std::vector<Transform*>&>(p->children());
    std::erase(siblings, &root.transform());
    root.transform().parent_ = nullptr;
  }
  for (GameObject* g : all) {
    for (const auto& c : g->components()) {
      DropFromLive(*c);
      c->Internal_MarkDead();
    }
    g->Internal_MarkDead();
    const size_t idx = g->worldIndex_;
    // Skips an object that a callback has already ended through DestroyImmediate, whose slot was
    // emptied then, so nothing enters the graveyard twice.
    if (idx < objects_.size() && objects_[idx] == g) {
      objects_[idx] = nullptr;
      g->worldIndex_ = SIZE_MAX;
      graveyard_.push_back(std::move(owned_[idx]));
    }
  }
  needsCompact_ = true;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // A child would not outlive its parent, so the whole hierarchy is marked, whichever of its
  // objects was passed in.
  GameObject& root = object->transform().root()->gameObject();
  detail::ForSubtree(root, [](GameObject& g) { g.Internal_SetSceneId(0); });
}

void World::ProcessDestroys() {
  for (size_t i = 0; i < delayedDestroy_.size();) {
    // The object ended some other way while waiting. Neither erase advances i, since the next
    // entry slides into its place.
    if (!delayedDestroy_[i].object) {
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
    } else if (time_.time >= delayedDestroy_[i].due - 1e-6f) {
      // Joins pendingDestroy_, which is handled below, so the object ends in this same frame.
      Destroy(delayedDestroy_[i].object.Get());
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // OnDestroy may ask for more destroys; they are handled in the same pass.
  for (int pass = 0; pass < 8 && (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()); ++pass) {
    // Components go first: DestroyNow gives no OnDestroy to one already marked destroying_, so a
    // queued component must get its own here. The queue is moved out because callbacks may add to
    // it; those additions are taken up in the next pass, or next frame after 8 passes.
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& c : comps)
      if (c) DestroyComponentNow(*c);
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& g : objs)
      if (g) DestroyNow(*g);
  }
  // Has to come before the graveyards are cleared, as it still reads the dead components.
  if (needsCompact_) DropDestroyedFromCallbackLists();
  graveyard_.clear();
  componentGraveyard_.clear();
  if (needsCompact_) Compact();
}

void World::DropFromLive(Component& c) {
  const size_t idx = c.liveIndex_;
  // The entry is compared with the component because one never awoken, or already dropped, owns no
  // slot. Nulling it leaves the indexes of the others valid.
  if (idx < live_.size() && live_[idx] == &c) live_[idx] = nullptr;
  c.liveIndex_ = SIZE_MAX;
}

// Slides the remaining entries down in order, so lookups still go by creation order. With live_
// holding A, null, C, A stays at 0, C moves to 1 and the list is cut to 2; each moved entry is
// told its new index.
void World::Compact() {
  needsCompact_ = false;
  size_t w = 0;
  for (size_t r = 0; r < live_.size(); ++r) {
    if (!live_[r]) continue;
    live_[r]->liveIndex_ = w;
    live_[w++] = live_[r];
  }
  live_.resize(w);
  w = 0;
  for (size_t r = 0; r < objects_.size(); ++r) {
    if (!objects_[r]) continue;
    objects_[r]->worldIndex_ = w;
    objects_[w] = objects_[r];
    // Moves in step with objects_ to keep the two parallel. Before the first gap w equals r, and
    // moving a unique_ptr onto itself leaves it unchanged.
    owned_[w] = std::move(owned_[r]);
    ++w;
  }
  objects_.resize(w);
  owned_.resize(w);
}

// --- lookups ------------------------------------------------------------------------------

GameObject* World::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (GameObject* g : objects_)
      if (g && g->IsAlive() && g->activeInHierarchy() && g->name() == nameOrPath) return g;
    return nullptr;
  }
  // For "Canvas/Popup/Close" the root name is "Canvas", and "Popup/Close" is looked up beneath it.
  const std::string_view rootName = nameOrPath.substr(0, slash);
  for (GameObject* g : objects_) {
    if (!g || !g->IsAlive() || g->transform().parent() || g->name() != rootName) continue;
    // If the path is missing under this root or leads to a hidden object, the search goes on with
    // the next root of the same name.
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
  AllObjects(out);
  return out;
}

void World::AllObjects(std::vector<GameObject*>& out) const {
  out.clear();
  for (GameObject* g : objects_)
    if (g && g->IsAlive()) out.push_back(g);
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* g : objects_)
    if (g && g->IsAlive() && !g->transform().parent()) out.push_back(g);
  return out;
}

// --- shorthands ---------------------------------------------------------------------------

GameObject* Instantiate(const TemplateAsset& asset, Transform* parent) {
  // An asset belongs to no world, so the current one is used, and World::Get aborts if there is
  // none.
  return World::Get().Instantiate(asset, parent);
}
GameObject* Instantiate(const TemplateAsset& asset, Vector3 position, Quaternion rotation, Transform* parent) {
  return World::Get().Instantiate(asset, position, rotation, parent);
}
// These go to the object's own world: another world's destroy queue would end it without
// removing it from its world.
void Destroy(GameObject* object, float delay) {
  // Null is ignored here, before the object is asked for its world.
  if (object) object->world().Destroy(object, delay);
}
void Destroy(Component* component) {
  if (component) component->world().Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
  if (object) object->world().DontDestroyOnLoad(object);
}

}  // namespace engine
