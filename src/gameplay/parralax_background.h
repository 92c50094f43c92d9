#pragma once
// A background layer that follows the camera by a factor; copies side by side make it endless.

#include "engine/core/component.h"
#include "engine/serialization/field_declaration.h"
#include "engine/serialization/object_fields.h"

namespace quillbox {

class ParralaxBackground : public engine::Component {
  QB_COMPONENT(ParralaxBackground, engine::Component)

 public:
  float length = 0;          // world width of the layer's sprite
  float startPos = 0;        // current anchor x
  float parallaxEffect = 0;  // 0 stays in the world, 1 moves with the camera

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, parallaxEffect);
  }

  engine::GameObject* Target() const { return target_.Get(); }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::GameObject> target_;
};

// Fixes the camera's zoom to the screen's shape: the visible width is 16.9 units everywhere.
class ChangeFarCamera : public engine::Component {
  QB_COMPONENT(ChangeFarCamera, engine::Component)

 public:
  engine::Ref<engine::GameObject> background;  // the far background

  static constexpr float kHalfVisibleWidth = 8.45f;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, background);
  }

 protected:
  void Awake() override;
};

}  // namespace quillbox
