#pragma once
// An on/off switch: a click flips isOn; `graphic` (the tick) shows while it is on.
// onValueChanged runs whenever isOn changes, by a click or by SetIsOn.

#include "engine/serialization/field_declaration.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable {
  QB_COMPONENT(Toggle, Selectable)

 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    QB_FIELD(v, isOn_);
    QB_FIELD(v, graphic);
  }

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void OnPointerClick(const PointerEvent&) override;

 protected:
  void Start() override { ShowGraphic(); }

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine
