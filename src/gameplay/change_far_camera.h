#pragma once
// Fixes the camera's zoom to the screen's shape: the visible width is 16.9 units everywhere.

#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class ChangeFarCamera : public engine::Component {
  QB_COMPONENT(ChangeFarCamera, engine::Component)

 public:
  engine::Ref<engine::GameObject> background;  // the far background

  static constexpr float kHalfVisibleWidth = 8.45f;  // world units
  // The far background's scale per unit of aspect (screen height / width): it grows with the
  // visible height so that it always fills it.
  static constexpr float kBackgroundScalePerAspect = 0.92f;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, background);
  }

 protected:
  void Awake() override;
};

}  // namespace quillbox
