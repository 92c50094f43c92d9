/*
 * Clip tracks reach their setters through one table that maps a component and property name to an
 * AnimatedProperty. The table is created with the object's own properties on first use, and Add
 * later appends to it or overwrites an entry. Find hands out raw pointers into the table, so
 * entries must keep their addresses for as long as clips use them.
 */
#include "engine/animation/animated_properties.h"

#include <memory>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

namespace {

// Component and type stay empty, which is how Find tells the object's own properties from
// registered ones.
AnimatedProperty BuiltIn(std::string name, AnimatedKind kind,
                         std::function<void(GameObject&, const AnimatedNumbers&)> set) {
  AnimatedProperty p;
  p.name = std::move(name);
  p.kind = kind;
  p.setOnObject = std::move(set);
  return p;
}

// One axis of a transform vector; the others keep what they are.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3)>
AnimatedProperty Axis(std::string name, float Vector3::*axis) {
  // The vector is read afresh at every call, so tracks for x and y can drive the same object
  // without undoing each other.
  return BuiltIn(std::move(name), AnimatedKind::Float, [axis](GameObject& g, const AnimatedNumbers& v) {
    Vector3 value = (g.transform().*Get)();
    value.*axis = v[0];
    (g.transform().*Set)(value);
  });
}

// A function-local static is built at the first call, so registration works however early another
// module makes it. Each entry is allocated on its own, so growing the vector moves only the owning
// pointers.
std::vector<std::unique_ptr<AnimatedProperty>>& Table() {
  static std::vector<std::unique_ptr<AnimatedProperty>> table = [] {
    std::vector<std::unique_ptr<AnimatedProperty>> t;
    auto add = [&t](AnimatedProperty p) { t.push_back(std::make_unique<AnimatedProperty>(std::move(p))); };
    add(BuiltIn("localPosition", AnimatedKind::Vector3, [](GameObject& g, const AnimatedNumbers& v) {
      g.transform().SetLocalPosition({v[0], v[1], v[2]});
    }));
    add(Axis<&Transform::localPosition, &Transform::SetLocalPosition>("localPosition.x", &Vector3::x));
    add(Axis<&Transform::localPosition, &Transform::SetLocalPosition>("localPosition.y", &Vector3::y));
    AnimatedProperty scale = BuiltIn("localScale", AnimatedKind::Vector3, [](GameObject& g, const AnimatedNumbers& v) {
      g.transform().SetLocalScale({v[0], v[1], v[2]});
    });
    // A scale key that gives only x and y thus keeps z at 1 instead of flattening the object to 0.
    scale.unset = {1, 1, 1, 1};
    add(std::move(scale));
    add(Axis<&Transform::localScale, &Transform::SetLocalScale>("localScale.x", &Vector3::x));
    add(Axis<&Transform::localScale, &Transform::SetLocalScale>("localScale.y", &Vector3::y));
    add(BuiltIn("rotationZ", AnimatedKind::Float, [](GameObject& g, const AnimatedNumbers& v) {
      // The present x and y angles are written back, so only z changes.
      const Vector3 e = g.transform().localEulerAngles();
      g.transform().SetLocalEulerAngles({e.x, e.y, v[0]});
    }));
    add(BuiltIn("active", AnimatedKind::Bool,
                [](GameObject& g, const AnimatedNumbers& v) { g.SetActive(v[0] != 0.0f); }));
    return t;
  }();
  return table;
}

}  // namespace

// Both names must match exactly; the search is linear, and clips do it while loading and then keep
// the pointer.
const AnimatedProperty* AnimatedProperties::Find(std::string_view component, std::string_view property) {
  for (const auto& p : Table())
    if (p->component == component && p->name == property) return p.get();
  return nullptr;
}

void AnimatedProperties::Add(AnimatedProperty property) {
  // Replaced in place: loaded clips keep pointers to their properties.
  for (auto& p : Table())
    if (p->component == property.component && p->name == property.name) {
      *p = std::move(property);
      return;
    }
  Table().push_back(std::make_unique<AnimatedProperty>(std::move(property)));
}

}  // namespace engine
