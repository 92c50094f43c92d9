#pragma once
// An orthographic camera: what part of the world fills the screen. Its position is its
// transform's; orthographicSize is half the visible height in world units.

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/render/camera_view.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class Camera : public Component {
  QB_COMPONENT(Camera, Component)

 public:
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, orthographicSize);
    QB_FIELD(v, backgroundColor);
  }

  // The camera of the scene: the first enabled one tagged "MainCamera", else the first enabled
  // one; null when there is none.
  static Camera* main();

  // For the current screen size (Screen::width/height).
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return view().ScreenToWorldPoint(screen); }
  Vector3 WorldToScreenPoint(Vector3 world) const { return view().WorldToScreenPoint(world); }
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
  CameraView view() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
