#pragma once
// A looping turn: half a turn about z in 0.5 s, over and over, each from the starting angle.

#include "engine/core/component.h"

namespace quillbox {

class RotationComponent : public engine::Component {
  QB_COMPONENT(RotationComponent, engine::Component)

 public:
  static constexpr float TURN_DEGREES = 180.0f;
  static constexpr float TURN_SECONDS = 0.5f;

 protected:
  void Start() override;
};

}  // namespace quillbox
