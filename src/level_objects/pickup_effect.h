#pragma once
// A small sparkle that plays once when it is shown: it leaves the object it belongs to (which
// is usually eaten in the same frame) for that object's parent, grows and fades out, then
// removes itself.

#include "engine/core/component.h"
#include "engine/serialization/fields.h"

namespace quillbox {

class PickupEffect : public engine::Component {
  QB_COMPONENT(PickupEffect, engine::Component)

 public:
  float seconds = 0.35f;  // how long it plays
  float growTo = 1.8f;    // final scale, times the scale it had when shown

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, seconds);
    QB_FIELD(v, growTo);
  }

 protected:
  void OnEnable() override;

 private:
  bool played_ = false;
};

}  // namespace quillbox
