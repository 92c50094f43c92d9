#pragma once
// The root of an interface drawn over the world, in canvas units scaled from a reference
// resolution. Expand (the default) fits the whole reference rectangle on any screen: a 16:9
// phone sees exactly 1920×1080 units, a wider one more width, a squarer one more height.
// MatchWidthOrHeight blends between fitting the width (0) and the height (1).
//
// Each frame the canvas's Transform is set over the main camera so that canvas units map to the
// camera's world units: interface world corners and positions are real world points (effects
// fly from the world to a HUD element), and the interface stays put on screen while the camera
// moves. Canvases draw after the world, by sortingOrder then creation; only a canvas on a root
// object is drawn (a nested one is a plain part of its parent's).

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/render/camera_view.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class Canvas : public Component {
  QB_COMPONENT(Canvas, Component)

 public:
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };

  Vector2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;
  int sortingOrder = 0;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, referenceResolution);
    QB_FIELD(v, screenMatchMode);
    QB_FIELD(v, matchWidthOrHeight);
    QB_FIELD(v, sortingOrder);
  }

  // Screen pixels per canvas unit, for the current screen size.
  float scaleFactor() const;
  // The canvas rectangle in canvas units.
  Vector2 size() const;
  // Places the root Transform over the main camera (done every frame by the interface system).
  void SyncToCamera();
  // The camera view the interface uses: the main camera's, or a default one over the origin.
  static CameraView UiView();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

// Opacity and interaction for everything under it.
class CanvasGroup : public Component {
  QB_COMPONENT(CanvasGroup, Component)

 public:
  float alpha = 1;
  // False: buttons below do not react (they still cover what lies under them).
  bool interactable = true;
  // False: what lies below is not hit at all; pointers pass through to what is under it.
  bool blocksRaycasts = true;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, alpha);
    QB_FIELD(v, interactable);
    QB_FIELD(v, blocksRaycasts);
  }
};

}  // namespace engine
