#pragma once
// Destroys its object `timeToDie` seconds after its first frame.

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class StopEffectAfterTime : public engine::Component {
  QB_COMPONENT(StopEffectAfterTime, engine::Component)

 public:
  float timeToDie = 1.0f;  // seconds

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, timeToDie);
  }

 protected:
  void Start() override;

 private:
  engine::Routine DieLater();
};

}  // namespace quillbox
