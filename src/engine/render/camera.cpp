/*
 * Turns a camera component and its transform into a CameraView for the current screen size, and
 * finds the scene's camera. Cameras register with the world's render system while enabled, so the
 * lookup asks that system first and scans the objects only when there is none.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace engine {

Camera* Camera::main() {
  World* world = World::Current();
  if (!world) return nullptr;
  if (RenderSystem* s = world->GetSystem<RenderSystem>()) return s->mainCamera();
  Camera* first = nullptr;
  for (Camera* c : world->FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

CameraView Camera::view() const {
  CameraView v;
  v.position = transform().position();
  float angle = transform().rotation().AngleZDegrees();
  // Turns past a half circle become negative: 350 is stored as -10.
  if (angle > 180) angle -= 360;
  v.angle = angle;
  // pixelsPerUnit() divides by this, so it has to stay above zero.
  v.orthographicSize = orthographicSize > 0 ? orthographicSize : 1e-3f;
  v.pixelWidth = Screen::width();
  v.pixelHeight = Screen::height();
  return v;
}

void Camera::OnEnable() {
  if (RenderSystem* s = world().GetSystem<RenderSystem>()) s->AddCamera(*this);
}

void Camera::OnDisable() {
  if (RenderSystem* s = world().GetSystem<RenderSystem>()) s->RemoveCamera(*this);
}

}  // namespace engine
