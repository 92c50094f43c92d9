/*
 * Converts points between world units and screen pixels by shifting to the camera's position,
 * turning by its angle and scaling by pixels per unit. The way back undoes these steps in reverse
 * order.
 */
#include "engine/render/camera_view.h"

#include <cmath>

namespace engine {

Vector2 RotateDegrees(Vector2 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
  // The picture turns against the camera, hence the minus.
  const Vector2 d = RotateDegrees(Vector2(world.x - position.x, world.y - position.y), -angle);
  const float ppu = pixelsPerUnit();
  return {pixelWidth * 0.5f + d.x * ppu, pixelHeight * 0.5f + d.y * ppu, world.z - position.z};
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) const {
  const float ppu = pixelsPerUnit();
  const Vector2 d =
      RotateDegrees(Vector2((screen.x - pixelWidth * 0.5f) / ppu, (screen.y - pixelHeight * 0.5f) / ppu), angle);
  return {position.x + d.x, position.y + d.y, position.z + screen.z};
}

Vector2 CameraView::WorldToPixel(Vector2 world) const {
  const Vector3 s = WorldToScreenPoint(Vector3(world.x, world.y, 0));
  // SDL counts rows from the top: on a 720-pixel screen, y = 100 becomes 620.
  return {s.x, static_cast<float>(pixelHeight) - s.y};
}

Vector2 CameraView::worldSize() const {
  const float h = 2.0f * orthographicSize;
  return {h * static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight), h};
}

}  // namespace engine
