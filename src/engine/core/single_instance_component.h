#pragma once
// Base of every component type that exists once and is reached from anywhere through Instance().

#include <string>

#include "engine/core/component.h"
#include "engine/platform/log.h"
#include "engine/core/world.h"

namespace engine {

template <class T>
class SingleInstanceComponent : public Component {
  QB_COMPONENT(SingleInstanceComponent, Component)

 public:
  // The instance in use. When none is set, the first active T in the loaded scenes claims it;
  // with none anywhere an error "<TypeName>is nothing" is logged and null returned.
  static T* Instance() {
    if (!instance_ && World::Current()) instance_ = World::Current()->FindObjectOfType<T>();
    if (!instance_) Debug::LogError(std::string(T::StaticType()->name) + "is nothing");
    return instance_.Get();
  }
  static void SetInstance(T* value) { instance_ = Ref<T>(value); }
  // True when one is set, without looking for one or logging.
  static bool HasInstance() { return static_cast<bool>(instance_); }

  // True when this component is the instance; otherwise destroys this component alone (not its
  // object) and returns false.
  bool DestroyUnlessInstance() {
    if (Instance() == static_cast<T*>(this)) return true;
    world().Destroy(this);
    return false;
  }

 protected:
  // Derived classes call this first.
  void Awake() override { DestroyUnlessInstance(); }

 private:
  static inline Ref<T> instance_;
};

}  // namespace engine
