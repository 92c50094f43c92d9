#pragma once
// Turns the on-screen stick into class-wide move and stand events while "Fire1" is held. Nothing
// in the game listens yet; it is there for controls that steer.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace quillbox {

class ControlManager : public engine::Component {
  QB_COMPONENT(ControlManager, engine::Component)

 public:
  static constexpr const char* BUTTON_FIRE = "Fire1";
  static constexpr const char* AXIS_HORIZONTAL = "Horizontal";
  static constexpr const char* AXIS_VERTICAL = "Vertical";
  static constexpr float DEAD_ZONE = 0.5f;  // a stick below this on both axes stands

  // (horizontal, vertical) while the stick is pushed.
  static inline engine::Event<float, float> OnMoveControl;
  static inline engine::Event<> OnStandControl;

  float horizontal = 0;
  float vertical = 0;
  bool isButtonDown = false;

 protected:
  void Update() override;
};

}  // namespace quillbox
