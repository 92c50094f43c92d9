#pragma once
// A background layer that follows the camera by a factor; copies side by side make it endless.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/platform/resources.h"
#include "engine/render/sprite.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class ParralaxBackground : public engine::Component {
  QB_COMPONENT(ParralaxBackground, engine::Component)

 public:
  float length = 0;          // world width of the layer's sprite
  float startPos = 0;        // current anchor x
  float parallaxEffect = 0;  // 0 stays in the world, 1 moves with the camera
  std::string mapLayer;      // which of a map's pictures it shows ("sky", "nearHills", ...); empty: its own

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, parallaxEffect);
    QB_FIELD(v, mapLayer);
  }

  // Shows the picture on the layer and on its copies side by side (its children).
  void ShowPicture(const engine::Asset<engine::Sprite>& picture);

  // The camera it follows; null before its first frame or without a main camera.
  engine::GameObject* Target() const { return target_.Get(); }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::GameObject> target_;
};

}  // namespace quillbox
