#pragma once
// What pointers press. The interface finds the topmost raycast target under a pointer and
// hands the pointer to the nearest enabled PointerTarget on it or its parents. A click is a
// press and a release on the same target. A target that is not interactable (its own flag, or
// a CanvasGroup above it) takes the pointer and does nothing with it, so it still covers what
// lies under it.
//
// Selectable adds the look: a tint on its target graphic (pressed, disabled) and a slight
// shrink of what it holds while pressed.

#include <vector>

#include "engine/base/input_state.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/graphic.h"

namespace engine {

class PointerTarget : public Component {
  QB_COMPONENT(PointerTarget, Component)

 public:
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  // The pointer went away without a release (focus lost, scene unloaded).
  virtual void OnPointerCancel(const PointerEvent& e) { OnPointerUp(e); }
  // Enabled, active, and every CanvasGroup above lets it interact.
  virtual bool IsInteractable() const;
};

class Selectable : public PointerTarget {
  QB_COMPONENT(Selectable, PointerTarget)

 public:
  // Null: the first graphic on the same object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, interactable_);
    QB_FIELD(v, targetGraphic);
    QB_FIELD(v, normalColor);
    QB_FIELD(v, pressedColor);
    QB_FIELD(v, disabledColor);
    QB_FIELD(v, pressedScale);
  }

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool IsInteractable() const override;
  bool isPressed() const { return !pressedBy_.empty(); }
  // How much what it holds is scaled this frame.
  float visualScale() const { return isPressed() && IsInteractable() ? pressedScale : 1.0f; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;
  Graphic* graphic() const;

 private:
  bool interactable_ = true;
  std::vector<int> pressedBy_;
};

}  // namespace engine
