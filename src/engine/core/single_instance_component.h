#pragma once
// Base of every component type that exists once and is reached from anywhere through Instance().
// Each world has its own instance: the current world's is the one Instance() reads, so a second
// world (a preview, a test) neither sees nor replaces the first one's.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

template <class T>
class SingleInstanceComponent : public Component {
  QB_COMPONENT(SingleInstanceComponent, Component)

 public:
  // The current world's instance. When none is set, the first active T in its loaded scenes
  // claims it; with none anywhere (or no current world) an error "<TypeName>is nothing" is
  // logged and null returned. Valid for the current call; keep a Ref<T> beyond it.
  static T* Instance() { return InstanceIn(World::Current()); }
  // Sets the instance of value's world (null: clears the current world's).
  static void SetInstance(T* value) {
    World* world = value ? &value->world() : World::Current();
    if (world) SlotOf(*world) = Ref<T>(value);
  }
  // True when the current world has one set, without looking for one or logging.
  static bool HasInstance() {
    World* world = World::Current();
    return world && static_cast<bool>(SlotOf(*world));
  }

  // True when this component is the instance of its world; otherwise destroys this component
  // alone (not its object) and returns false.
  bool DestroyUnlessInstance() {
    if (InstanceIn(&world()) == static_cast<T*>(this)) return true;
    world().Destroy(this);
    return false;
  }

 protected:
  // Derived classes call this first.
  void Awake() override { DestroyUnlessInstance(); }

 private:
  struct Slot {
    const World* world;
    Ref<T> instance;
  };

  static T* InstanceIn(World* world) {
    T* found = nullptr;
    if (world) {
      Ref<T>& slot = SlotOf(*world);
      if (!slot) slot = world->FindObjectOfType<T>();
      found = slot.Get();
    }
    if (!found) Debug::LogError(std::string(T::StaticType()->name) + "is nothing");
    return found;
  }

  // The world's slot. Slots whose instance is gone are dropped first: a destroyed world's
  // objects are all gone, so a new world at its address never inherits its instance.
  static Ref<T>& SlotOf(const World& world) {
    std::erase_if(slots_, [&](const Slot& s) { return !s.instance && s.world != &world; });
    for (Slot& s : slots_)
      if (s.world == &world) return s.instance;
    return slots_.emplace_back(Slot{&world, nullptr}).instance;
  }

  static inline std::vector<Slot> slots_;
};

}  // namespace engine
