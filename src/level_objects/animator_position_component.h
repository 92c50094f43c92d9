#pragma once
// Back-and-forth movement of a level object, started before its first frame. Tween mode: the
// object goes `delta` along `type` in `timeToMove` seconds and back, without end, mirroring
// itself at each end of its path. Clip mode: the object's animator plays "moveVertical" (up)
// or "moveHorizontal" (left); for right and down its default state runs.
//
// The level data file overwrites the template's settings when the object is built, before it
// starts.

#include "data/movement_settings.h"
#include "engine/serialization/fields.h"

namespace engine {
class Animator;
}

namespace quillbox {

class AnimatorPositionComponent : public IMovementSettings {
  QB_COMPONENT(AnimatorPositionComponent, IMovementSettings)

 public:
  TypeMoveTransform type = TypeMoveTransform::Move_Horizontal_To_Left;
  bool isMoveByTween = false;
  float delta = 5.0f;       // world units
  float timeToMove = 3.0f;  // seconds of one leg
  bool flipAtFirstTime = false;
  engine::Ref<engine::Animator> anim;  // looked up in clip mode

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, type);
    QB_FIELD(v, isMoveByTween);
    QB_FIELD(v, delta);
    QB_FIELD(v, timeToMove);
    QB_FIELD(v, flipAtFirstTime);
  }

  JsAnimatorPosition GetMovementSettings() const override;
  void SetMovementSettings(const JsAnimatorPosition& settings) override;

 protected:
  void Start() override;

 private:
  void Flip();
};

}  // namespace quillbox
