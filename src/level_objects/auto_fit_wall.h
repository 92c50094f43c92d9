#pragma once
// A wall at a screen edge: placed there before its first frame (when isAutoFit), centred on the
// screen's height, and turning the character around when it runs into it (a left wall sends it
// right, a right wall left). With reachScreenTop it stretches, every frame, from the top of the
// screen to below the road wherever the screen is taller than the wall.

#include "engine/core/component.h"
#include "engine/serialization/fields.h"

namespace quillbox {

class AutoFitWall : public engine::Component {
  QB_COMPONENT(AutoFitWall, engine::Component)

 public:
  bool isAutoFit = false;
  bool isLeft = false;
  bool reachScreenTop = false;
  float wallHeight = 10;  // world units of the wall's sprite and collider at scale 1
  float roadBottom = -5;  // world height the wall reaches down to at least

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, isAutoFit);
    QB_FIELD(v, isLeft);
    QB_FIELD(v, reachScreenTop);
    QB_FIELD(v, wallHeight);
    QB_FIELD(v, roadBottom);
  }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  float placedY_ = 0;     // its middle as placed
  float stretchedY_ = 0;  // its middle once stretched
  bool stretched_ = false;
};

}  // namespace quillbox
