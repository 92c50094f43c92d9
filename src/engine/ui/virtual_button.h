#pragma once
// An on-screen control that holds a virtual button ("Jump", "Hold", "Fire1") while a finger or
// the mouse presses it. Each pointer is a source of its own, so two fingers on one control
// release it only when both let go, and a finger that slides off still holds until it lifts.

#include <string>
#include <vector>

#include "engine/serialization/field_declaration.h"
#include "engine/ui/selectable.h"

namespace engine {

class VirtualButton : public Selectable {
  QB_COMPONENT(VirtualButton, Selectable)

 public:
  std::string buttonName = "Jump";

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    QB_FIELD(v, buttonName);
  }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

 protected:
  void OnDisable() override;

 private:
  std::vector<int> holding_;  // pointer ids
};

}  // namespace engine
