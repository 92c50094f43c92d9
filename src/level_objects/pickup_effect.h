#pragma once
// A small effect that plays once when it is shown: it leaves the object it belongs to (which
// is usually eaten in the same frame) for that object's parent, grows, rises and fades out
// (sprite or world text), then removes itself. Effects under a shown effect play with it.

#include "engine/core/component.h"
#include "engine/serialization/fields.h"

namespace quillbox {

class PickupEffect : public engine::Component {
  QB_COMPONENT(PickupEffect, engine::Component)

 public:
  float seconds = 0.35f;  // how long it plays
  float growTo = 1.8f;    // final scale, times the scale it had when shown
  float rise = 0.0f;      // world units it floats up while it plays

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, seconds);
    QB_FIELD(v, growTo);
    QB_FIELD(v, rise);
  }

 protected:
  void OnEnable() override;

 private:
  bool played_ = false;
};

}  // namespace quillbox
