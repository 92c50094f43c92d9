#pragma once
// Gives the button on its object (or the first one below it, inactive ones included) the click
// sound of every button.

#include "engine/core/component.h"

namespace quillbox {

class PlaySoundButton : public engine::Component {
  QB_COMPONENT(PlaySoundButton, engine::Component)

 protected:
  void Start() override;
};

}  // namespace quillbox
