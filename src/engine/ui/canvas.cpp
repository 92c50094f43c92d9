/*
 * Fits a canvas to the screen and the main camera: the sync divides screen pixels per canvas unit
 * by the camera's pixels per world unit to scale the root transform. While enabled, a canvas is
 * registered with its world's UiSystem, if there is one.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scaleFactor() const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1920;
  const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1080;
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(w / rw, h / rh);
  // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at t = 0.5 give 1, where a plain
  // average would give 1.25.
  const float t = mathf::Clamp01(matchWidthOrHeight);
  return std::pow(2.0f, std::log2(w / rw) * (1 - t) + std::log2(h / rh) * t);
}

Vector2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

CameraView Canvas::UiView() {
  if (const Camera* c = Camera::main()) return c->view();
  CameraView v;
  v.pixelWidth = Screen::width();
  v.pixelHeight = Screen::height();
  return v;
}

void Canvas::SyncToCamera() {
  // A nested canvas keeps its own transform, since its parent already carries the scale.
  if (transform().parent()) return;
  const CameraView v = UiView();
  const float unitsPerCanvasUnit = scaleFactor() / v.pixelsPerUnit();
  Transform& t = transform();
  t.SetLocalPosition({v.position.x, v.position.y, 0});
  t.SetLocalRotation(Quaternion::AngleZ(v.angle));
  t.SetLocalScale({unitsPerCanvasUnit, unitsPerCanvasUnit, 1});
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  SyncToCamera();
}

void Canvas::OnEnable() {
  if (UiSystem* s = world().GetSystem<UiSystem>()) s->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* s = world().GetSystem<UiSystem>()) s->RemoveCanvas(*this);
}

}  // namespace engine
