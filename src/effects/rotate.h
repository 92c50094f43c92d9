#pragma once
// A steady spin of 100 degrees a second about the y axis, from the angles the object starts with.

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class Rotate : public engine::Component {
  QB_COMPONENT(Rotate, engine::Component)

 public:
  static constexpr float DEGREES_PER_SECOND = 100.0f;

  // Euler angles in degrees.
  engine::Vector3 angle;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, angle);
  }

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace quillbox
