#pragma once
// Shakes its object (the camera, a boss): every frame the object jumps to a random point around
// where it stood, and turns a little when asked to. A shake of duration D runs about 0.8 D at
// full strength, then about 0.8 D dying away, and leaves the object exactly where it stood.
// One shake at a time: a shake asked for meanwhile is refused. A shake of a camera is the
// screen's shake, which the player may switch off; then it does not start at all.

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class ShakeOneObject : public engine::Component {
  QB_COMPONENT(ShakeOneObject, engine::Component)

 public:
  // Shake once with the defaults below at the first frame.
  bool autoShaking = false;
  // Defaults of Shake().
  bool isShakeRotation = false;
  bool isObject2D = true;             // keep z, turn about the z axis
  float timeToShake = 1.0f;           // seconds
  float magnitudeDefault = 0.1f;      // world units, the largest offset
  float angleRotationDefault = 4.0f;  // degrees, the largest turn
  // True while a shake runs.
  bool shaking = false;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, autoShaking);
    QB_FIELD(v, isShakeRotation);
    QB_FIELD(v, isObject2D);
    QB_FIELD(v, timeToShake);
    QB_FIELD(v, magnitudeDefault);
    QB_FIELD(v, angleRotationDefault);
  }

  void Shake();
  void ShakeObjectNotRotaion(float shakeDuration);
  void ShakeObjectNotRotaionWithMagnitude(float shakeDuration, float magnitude);
  // Logs "Object is Shaking" and changes nothing while a shake runs.
  void ShakeObject(float totalShakeDuration, bool shakeRotation, float magnitude, float angleRotation, bool objectIs2D);

 protected:
  void Start() override;
  // A shake cut short (object deactivated, component disabled) still leaves the rest pose.
  void OnDisable() override;

 private:
  engine::Routine StartShakeObject(float totalShakeDuration, bool shakeRotation, float magnitude, float angleRotation,
                                   float decreasePoint, bool objectIs2D);
  void ShakeStep(float magnitude, float angle, bool shakeRotation, bool objectIs2D);
  void Settle();

  engine::Vector3 restPosition_;
  engine::Quaternion restRotation_;
};

}  // namespace quillbox
