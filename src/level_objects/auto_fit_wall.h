#pragma once
// A wall at a screen edge: placed there before its first frame (when isAutoFit), centred on the
// screen's height, and turning the character around when it runs into it (a left wall sends it
// right, a right wall left).

#include "engine/core/component.h"
#include "engine/serialization/fields.h"

namespace quillbox {

class AutoFitWall : public engine::Component {
  QB_COMPONENT(AutoFitWall, engine::Component)

 public:
  bool isAutoFit = false;
  bool isLeft = false;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, isAutoFit);
    QB_FIELD(v, isLeft);
  }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void Start() override;
};

}  // namespace quillbox
