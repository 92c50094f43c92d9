#pragma once
// The mapping between world units and screen pixels for one orthographic camera and one screen
// size. Screen points are pixels from the bottom-left corner, y up (see screen.h).

#include "engine/base/math.h"

namespace engine {

// `v` turned counter-clockwise by `degrees`.
Vector2 RotateDegrees(Vector2 v, float degrees);

struct CameraView {
  Vector3 position;            // the camera's world position
  float angle = 0;             // its rotation about z, degrees counter-clockwise
  float orthographicSize = 5;  // half the visible height, world units
  int pixelWidth = 1280;
  int pixelHeight = 720;

  float pixelsPerUnit() const { return static_cast<float>(pixelHeight) / (2.0f * orthographicSize); }
  // Screen point of a world point; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // World point of a screen point; z is the camera's z plus the screen point's z.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Pixel position as SDL draws it: from the top-left corner, y down.
  Vector2 WorldToPixel(Vector2 world) const;
  // Visible width and height in world units.
  Vector2 worldSize() const;
};

}  // namespace engine
