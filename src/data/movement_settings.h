#pragma once
// What the level data file needs of a moving level object: its five movement settings.
// The movement component of level objects derives from this, so records and objects convert
// both ways without the data layer knowing that component.

#include "data/level_data.h"
#include "engine/core/component.h"

namespace quillbox {

class IMovementSettings : public engine::Component {
  QB_COMPONENT(IMovementSettings, engine::Component)

 public:
  virtual JsAnimatorPosition GetMovementSettings() const = 0;
  virtual void SetMovementSettings(const JsAnimatorPosition& settings) = 0;
};

}  // namespace quillbox
