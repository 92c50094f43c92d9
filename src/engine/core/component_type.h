#pragma once
// A light type identity for components: a name and a base, walked by GetComponent<T>.

#include <string_view>

namespace engine {

struct ComponentType {
  std::string_view name;
  const ComponentType* base;

  bool IsA(const ComponentType* other) const {
    for (const ComponentType* t = this; t; t = t->base)
      if (t == other) return true;
    return false;
  }
};

}  // namespace engine

// Declares a component class's identity. Use once at the top of every component class body:
//   class Star : public engine::Component { QB_COMPONENT(Star, engine::Component) ... };
#define QB_COMPONENT(Class, Base)                                                        \
 public:                                                                                 \
  static const ::engine::ComponentType* StaticType() {                                  \
    static const ::engine::ComponentType type{#Class, Base::StaticType()};               \
    return &type;                                                                        \
  }                                                                                      \
  const ::engine::ComponentType* Type() const override { return StaticType(); }          \
                                                                                         \
 private:
