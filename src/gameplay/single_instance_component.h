#pragma once
// Base of every component type that exists once and is reached from anywhere through Instance().

#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/world.h"

namespace quillbox {

template <class T>
class SingleInstanceComponent : public engine::Component {
  QB_COMPONENT(SingleInstanceComponent, engine::Component)

 public:
  // The instance in use. When none is set, the first active T in the loaded scenes claims it;
  // with none anywhere an error "<TypeName>is nothing" is logged and null returned.
  static T* Instance() {
    if (!instance_ && engine::World::Current()) instance_ = engine::World::Current()->FindObjectOfType<T>();
    if (!instance_) engine::Debug::LogError(std::string(T::StaticType()->name) + "is nothing");
    return instance_.Get();
  }
  static void SetInstance(T* value) { instance_ = engine::Ref<T>(value); }
  // True when one is set, without looking for one or logging.
  static bool HasInstance() { return static_cast<bool>(instance_); }

  // True when this component is the instance; otherwise this component alone (not its object)
  // is destroyed.
  bool CheckInstance() {
    if (Instance() == static_cast<T*>(this)) return true;
    world().Destroy(this);
    return false;
  }

 protected:
  // Derived classes call this first.
  void Awake() override { CheckInstance(); }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace quillbox
