#pragma once
// Steers its object like a tank: turns about the vertical axis and moves along its own depth
// axis. Not used by the running game.

#include "engine/core/component.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class PlayerMoveControls : public engine::Component {
  QB_COMPONENT(PlayerMoveControls, engine::Component)

 public:
  float speedRotation = 50;  // degrees per second at full stick
  float speedMove = 1;       // units per second at full stick

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, speedRotation);
    QB_FIELD(v, speedMove);
  }

  void Move(float horizontal, float vertical);
};

}  // namespace quillbox
