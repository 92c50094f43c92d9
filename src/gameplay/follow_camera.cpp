/*
 * Slides the camera right in steps as the watched character nears the screen's edge. Update
 * compares their world positions each frame; MoveCamera raises isMove, which holds Update back
 * until OnStepDone lowers it.
 */
#include "gameplay/follow_camera.h"

#include <cmath>

#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tween.h"

namespace quillbox {

using engine::Vector3;

void FollowCamera::Start() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const float depth = target ? target->transform().position().z : 0.0f;
  const float w = static_cast<float>(engine::Screen::width());
  const float halfH = static_cast<float>(engine::Screen::height()) * 0.5f;
  // Measured at the target's depth, since in a perspective view the visible width changes with
  // distance.
  desXScreen =
      std::fabs(camera->ScreenToWorldPoint({w, halfH, depth}).x - camera->ScreenToWorldPoint({0, halfH, depth}).x);
}

void FollowCamera::Update() {
  if (!canCheckMove || !target || isMove) return;
  // With a visible width of 16.9 and the camera at x 0, the step starts once the target reaches
  // 7.605.
  if (target->transform().position().x >= transform().position().x + desXScreen * kStepTriggerShareOfWidth)
    MoveCamera(desX);
}

void FollowCamera::MoveCamera(float x) {
  isMove = true;
  engine::Tween::MoveLocalX(&gameObject(), transform().localPosition().x + x, kStepSeconds)
      .OnComplete(engine::Bind(this, [this, x] { OnStepDone(x); }));
  engine::Trace::Emit("camera_step_start", {{"x", transform().position().x}});
  if (OnStartMoveCamera) OnStartMoveCamera();
}

void FollowCamera::OnStepDone(float x) {
  // Cleared before the callback, so a handler that starts another step keeps the flag that step
  // raises.
  isMove = false;
  const Vector3 p = transform().position();
  engine::Trace::Emit("camera_step_done", {{"x", p.x}});
  // The position one step further on, as the level builder expects it.
  if (OnMoveCameraDone) OnMoveCameraDone(Vector3{p.x + x, p.y, p.z});
}

Vector3 FollowCamera::GetNextPos() const {
  const Vector3 p = transform().position();
  return {p.x + desX, p.y, 0};
}

}  // namespace quillbox
