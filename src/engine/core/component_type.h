#pragma once
// A light type identity for components: a name and a base, walked by GetComponent<T>.

#include <string_view>

namespace engine {

struct ComponentType {
  ComponentType(std::string_view typeName, const ComponentType* baseType)
      : name(typeName), base(baseType), depth(baseType ? baseType->depth + 1 : 0) {}

  std::string_view name;
  const ComponentType* base;
  int depth;  // bases below it: GetComponent runs this check for every component it passes

  bool IsA(const ComponentType* other) const {
    const ComponentType* t = this;
    for (int up = depth - other->depth; up > 0; --up) t = t->base;
    return t == other;
  }
};

}  // namespace engine

// Declares a component class's identity. Use once at the top of every component class body:
//   class Star : public engine::Component { QB_COMPONENT(Star, engine::Component) ... };
#define QB_COMPONENT(Class, Base)                                               \
 public:                                                                        \
  static const ::engine::ComponentType* StaticType() {                          \
    static const ::engine::ComponentType type{#Class, Base::StaticType()};      \
    return &type;                                                               \
  }                                                                             \
  const ::engine::ComponentType* Type() const override { return StaticType(); } \
                                                                                \
 private:
