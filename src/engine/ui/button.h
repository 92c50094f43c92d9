#pragma once
// A button: onClick runs on a click (press and release on it) while it is interactable.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
  QB_COMPONENT(Button, Selectable)

 public:
  UiEvent<> onClick;

  void OnPointerClick(const PointerEvent&) override {
    if (IsInteractable()) onClick.Invoke();
  }
};

}  // namespace engine
