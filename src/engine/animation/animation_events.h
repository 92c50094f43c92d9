#pragma once
// Component methods that clip events may call, registered by function name:
//
//   AnimationEvents::Register<Boss1Controller>("StartFire", &Boss1Controller::StartFire);  // void(TypeAnimatorBoss)
//   AnimationEvents::Register<DogRandomRoar>("DogRoar", &DogRandomRoar::DogRoar);         // void()
//
// An event calls the function on every component of the animated object registered for it (a
// method without an argument ignores the event's int). Registering a name again for the same
// type replaces it.

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/component.h"

namespace engine {

class AnimationEvents {
 public:
  // The event's int reaches methods taking any integer or enumeration.
  template <class T, class Cls, class A>
  // NOLINTNEXTLINE(performance-unnecessary-value-param): moved into Add
  requires(std::is_integral_v<A> || std::is_enum_v<A>) static void Register(std::string function,
                                                                            void (Cls::*method)(A)) {
    Add(std::move(function), T::StaticType(),
        [method](Component& c, int arg) { (static_cast<T&>(c).*method)(static_cast<A>(arg)); });
  }
  template <class T, class Cls>
  // NOLINTNEXTLINE(performance-unnecessary-value-param): moved into Add
  static void Register(std::string function, void (Cls::*method)()) {
    Add(std::move(function), T::StaticType(), [method](Component& c, int) { (static_cast<T&>(c).*method)(); });
  }

  // False when no component of the object answers to the function.
  static bool Send(GameObject& object, const std::string& function, int argument);

 private:
  static void Add(std::string function, const ComponentType* type, std::function<void(Component&, int)> call);
};

}  // namespace engine
