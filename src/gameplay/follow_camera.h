#pragma once
// The stepping camera: it stands still until the watched character passes 45 % of the visible
// width right of the centre, then slides exactly one step right in one second.

#include "engine/base/math.h"
#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class FollowCamera : public engine::Component {
  QB_COMPONENT(FollowCamera, engine::Component)

 public:
  engine::Callback<engine::Vector3> OnMoveCameraDone;  // with the position one step on
  engine::Callback<> OnStartMoveCamera;
  engine::Ref<engine::GameObject> target;  // the character being watched
  bool isMove = false;
  bool canCheckMove = true;
  float desX = 16.9f;    // length of one step, world units
  float desXScreen = 0;  // visible width, measured before the first frame

  static constexpr float kStepSeconds = 1.0f;
  // A step starts once the character is this share of the visible width right of the centre
  // (0.45: nine tenths of the way to the right edge).
  static constexpr float kStepTriggerShareOfWidth = 0.45f;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, target);
    QB_FIELD(v, desX);
  }

  // Slides `x` to the right over kStepSeconds: OnStartMoveCamera at once, OnMoveCameraDone at
  // the end. While it runs, watching the character starts no other step.
  void MoveCamera(float x);
  // The camera's position one step further on, at depth 0: where the next level is built.
  engine::Vector3 GetNextPos() const;
  // Stops and resumes watching the character; a step under way still ends.
  void PauseCheckMove() { canCheckMove = false; }
  void ResumeCheckMove() { canCheckMove = true; }

 protected:
  void Awake() override { canCheckMove = true; }
  void Start() override;
  void Update() override;

 private:
  void OnStepDone(float x);
};

}  // namespace quillbox
