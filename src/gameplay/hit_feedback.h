#pragma once
// What a lost life looks like: the screen flashes, the camera gives a short jolt and a heart
// drops out of the lives display, and the phone thumps. Listens to the lives while enabled; a
// gain shows nothing here. The flash, the jolt and the thump each follow the player's switch.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace quillbox {

class HitFeedback : public engine::Component {
  QB_COMPONENT(HitFeedback, engine::Component)

 public:
  engine::Ref<engine::Image> flash;          // a full-screen image, clear until a hit
  engine::Ref<engine::RectTransform> heart;  // the lives display's heart, copied to drop

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, flash);
    QB_FIELD(v, heart);
  }

  static constexpr float kFlashAlpha = 0.45f;
  static constexpr float kFlashSeconds = 0.3f;
  static constexpr float kJoltSeconds = 0.3f;
  static constexpr float kJoltHeight = 0.12f;  // world units
  static constexpr float kDropDistance = 150;  // canvas units
  static constexpr float kDropSeconds = 0.7f;

  void OnLivesChanged(std::int32_t lives);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Flash();
  void Jolt();
  void DropHeart();

  engine::Subscription subscription_;
  std::int32_t lives_ = -1;
  bool jolting_ = false;
  bool dropPending_ = false;
};

}  // namespace quillbox
