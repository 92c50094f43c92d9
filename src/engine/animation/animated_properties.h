#pragma once
// What animation clips can drive. The object's own transform and active flag are built in
// ("localPosition", "localPosition.x", "localPosition.y", "localScale", "localScale.x",
// "localScale.y", "rotationZ", "active"). Other modules register the properties of their own
// components, so that a clip track {"component": "SpriteRenderer", "property": "sprite"} calls
// the renderer's setter without animation code knowing the renderer:
//
//   AnimatedProperties::RegisterSprite<SpriteRenderer>("sprite",
//       [](SpriteRenderer& r, const std::string& sprite) { r.SetSprite(...load by name...); },
//       [](const std::string& sprite) { return ...exists...; });  // checked when a clip loads
//   AnimatedProperties::RegisterColor<SpriteRenderer>("color", [](SpriteRenderer& r, Color c) { ... });
//   AnimatedProperties::RegisterFloat<AudioSource>("volume", [](AudioSource& s, float v) { ... });
//
// Register before clips are loaded: a clip naming an unknown property fails to load.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace engine {

enum class AnimatedKind { Float, Vector3, Bool, Color, Sprite };

// A value of any kind but sprites: x y z, r g b a, or a flag as 0 or 1.
using AnimatedNumbers = std::array<float, 4>;

struct AnimatedProperty {
  std::string component;  // type name; empty for the built-ins of the object itself
  std::string name;
  AnimatedKind kind = AnimatedKind::Float;
  const ComponentType* type = nullptr;  // the component type, for registered properties
  AnimatedNumbers unset{0, 0, 0, 0};    // what a key leaves out (a scale's z is 1)
  std::function<void(GameObject&, const AnimatedNumbers&)> setOnObject;
  std::function<void(Component&, const AnimatedNumbers&)> setNumbers;
  std::function<void(Component&, const std::string&)> setSprite;  // the sprite's asset name
  std::function<bool(const std::string&)> spriteExists;           // optional, asked when a clip loads
};

class AnimatedProperties {
 public:
  template <class T>
  static void RegisterFloat(std::string property, std::function<void(T&, float)> set) {
    Add(Make<T>(std::move(property), AnimatedKind::Float,
                [set](Component& c, const AnimatedNumbers& v) { set(static_cast<T&>(c), v[0]); }));
  }
  template <class T>
  static void RegisterColor(std::string property, std::function<void(T&, Color)> set) {
    Add(Make<T>(std::move(property), AnimatedKind::Color, [set](Component& c, const AnimatedNumbers& v) {
      set(static_cast<T&>(c), Color(v[0], v[1], v[2], v[3]));
    }));
  }
  template <class T>
  static void RegisterSprite(std::string property, std::function<void(T&, const std::string&)> set,
                             std::function<bool(const std::string&)> exists = nullptr) {
    AnimatedProperty p = Make<T>(std::move(property), AnimatedKind::Sprite, nullptr);
    p.setSprite = [set](Component& c, const std::string& sprite) { set(static_cast<T&>(c), sprite); };
    p.spriteExists = std::move(exists);
    Add(std::move(p));
  }

  // Null when nothing of that name is known. `component` is empty for the built-ins.
  static const AnimatedProperty* Find(std::string_view component, std::string_view property);

 private:
  template <class T>
  static AnimatedProperty Make(std::string property, AnimatedKind kind,
                               std::function<void(Component&, const AnimatedNumbers&)> set) {
    AnimatedProperty p;
    p.component = std::string(T::StaticType()->name);
    p.name = std::move(property);
    p.kind = kind;
    p.type = T::StaticType();
    if (kind == AnimatedKind::Color) p.unset = {1, 1, 1, 1};
    p.setNumbers = std::move(set);
    return p;
  }
  // Registering a known name again replaces its setter.
  static void Add(AnimatedProperty property);
};

}  // namespace engine
