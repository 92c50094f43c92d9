/*
 * Starts an endless back-and-forth motion in one of two ways, chosen once in Start: a clip on the
 * object's animator, or a ping-pong tween that calls Flip after each leg. The settings are only
 * read there, so SetMovementSettings has to run before Start to have an effect.
 */
#include "level_objects/animator_position_component.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace quillbox {

JsAnimatorPosition AnimatorPositionComponent::GetMovementSettings() const {
  return {type, isMoveByTween, delta, timeToMove, flipAtFirstTime};
}

void AnimatorPositionComponent::SetMovementSettings(const JsAnimatorPosition& s) {
  type = s.type;
  isMoveByTween = s.isMoveByTween;
  delta = s.delta;
  timeToMove = s.timeToMove;
  flipAtFirstTime = s.flipAtFirstTime;
}

void AnimatorPositionComponent::Start() {
  if (!isMoveByTween) {
    anim = GetComponent<engine::Animator>();
    if (!anim) return;
    if (type == TypeMoveTransform::Move_Vertical_To_Up)
      anim->Play("moveVertical");
    else if (type == TypeMoveTransform::Move_Horizontal_To_Left)
      anim->Play("moveHorizontal");
    return;
  }

  if (flipAtFirstTime) Flip();
  // A local position, so the path is measured from the parent: a left mover at x 2 with delta 5
  // swings between 2 and -3.
  engine::Vector3 target = transform().localPosition();
  switch (type) {
    case TypeMoveTransform::Move_Horizontal_To_Left:
      target.x -= delta;
      break;
    case TypeMoveTransform::Move_Vertical_To_Up:
      target.y += delta;
      break;
    case TypeMoveTransform::Move_Horizontal_To_Right:
      target.x += delta;
      break;
    case TypeMoveTransform::Move_Vertical_To_Bottom:
      target.y -= delta;
      break;
  }
  engine::Tween::MoveLocal(&gameObject(), {target.x, target.y, 0}, timeToMove)
      .SetLoopPingPong()
      .OnLeg(engine::Bind(this, &AnimatorPositionComponent::Flip));
}

void AnimatorPositionComponent::Flip() {
  engine::Vector3 s = transform().localScale();
  // Negating keeps the size, 0.5 becoming -0.5, and a second flip restores it.
  s.x = -s.x;
  transform().SetLocalScale(s);
}

}  // namespace quillbox
