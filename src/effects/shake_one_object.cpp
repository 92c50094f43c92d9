/*
 * Shakes an object around a remembered rest pose. The Shake variants all go through ShakeObject,
 * which refuses or starts the routine; the routine records the pose, displaces the object every
 * frame and ends in Settle. The flag `shaking` spans all of this, and OnDisable uses it to tell
 * whether a pose has to be put back.
 */
#include "effects/shake_one_object.h"

#include <cmath>

#include "data/game_settings.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace quillbox {

namespace {

// Starting and stopping use the same name, so OnDisable can find the routine.
constexpr const char* kRoutine = "StartShakeObject";
// The full-strength share of a shake; the same share again dies away.
constexpr float kDecreaseShare = 0.8f;

// A quaternion holds the sine and cosine of half the angle. The axis is normalized first, because
// (1, 1, 1) would otherwise not give a unit rotation.
engine::Quaternion AngleAxis(float degrees, engine::Vector3 axis) {
  const engine::Vector3 a = axis.Normalized();
  const float h = degrees * engine::kDeg2Rad * 0.5f;
  const float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

}  // namespace

void ShakeOneObject::Start() {
  if (autoShaking) Shake();
}

void ShakeOneObject::Shake() {
  ShakeObject(timeToShake, isShakeRotation, magnitudeDefault, angleRotationDefault, isObject2D);
}

// The 4 degrees have no effect here, as rotation is off.
void ShakeOneObject::ShakeObjectNotRotaion(float shakeDuration) { ShakeObject(shakeDuration, false, 0.1f, 4.0f, true); }

void ShakeOneObject::ShakeObjectNotRotaionWithMagnitude(float shakeDuration, float magnitude) {
  ShakeObject(shakeDuration, false, magnitude, 4.0f, true);
}

void ShakeOneObject::ShakeObject(float totalShakeDuration, bool shakeRotation, float magnitude, float angleRotation,
                                 bool objectIs2D) {
  // A second shake would record an already displaced pose as its rest pose.
  if (shaking) {
    engine::Debug::LogError("Object is Shaking");
    return;
  }
  if (!gameObject().activeInHierarchy()) return;  // nothing runs on an inactive object
  if (!GameSettings::IsOn(GameSettings::kShake) && GetComponent<engine::Camera>()) return;
  shaking = true;
  StartCoroutine(StartShakeObject(totalShakeDuration, shakeRotation, magnitude, angleRotation,
                                  kDecreaseShare * totalShakeDuration, objectIs2D),
                 kRoutine);
}

engine::Routine ShakeOneObject::StartShakeObject(float totalShakeDuration, bool shakeRotation, float magnitude,
                                                 float angleRotation, float decreasePoint, bool objectIs2D) {
  // With the 0.8 share this catches durations of zero or less, such as 0 >= 0, and so keeps the
  // division by decreasePoint below away from zero.
  if (decreasePoint >= totalShakeDuration) {
    engine::Debug::LogError("decreasePoint must be less than totalShakeDuration...Exiting");
    shaking = false;  // nothing moved, so the next shake may run
    co_return;
  }
  restPosition_ = transform().position();
  restRotation_ = transform().rotation();
  // The break ends this phase: decreasePoint is below the total, so the counter reaches it first.
  // For a duration of 1 s that is at 0.8 s.
  float counter = 0;
  // Full strength until the decrease point...
  while (counter < totalShakeDuration) {
    counter += engine::Time::deltaTime();
    ShakeStep(magnitude, angleRotation, shakeRotation, objectIs2D);
    co_await engine::NextFrame{};
    if (counter >= decreasePoint) break;
  }
  // ...then dying away over as long again.
  counter = 0;
  while (counter <= decreasePoint) {
    counter += engine::Time::deltaTime();
    // With a decreasePoint of 0.8, a counter of 0.2 leaves 0.75 of the strength, so a magnitude of
    // 0.1 becomes 0.075.
    const float fade = 1.0f - engine::mathf::Clamp01(counter / decreasePoint);
    ShakeStep(magnitude * fade, angleRotation * fade, shakeRotation, objectIs2D);
    co_await engine::NextFrame{};
  }
  Settle();
}

// Each offset and turn is applied to the rest pose, not the current one, so the steps do not add
// up to a drift.
void ShakeOneObject::ShakeStep(float magnitude, float angle, bool shakeRotation, bool objectIs2D) {
  engine::Vector3 p = restPosition_ + engine::Random::insideUnitSphere() * magnitude;
  if (objectIs2D) p.z = restPosition_.z;
  transform().SetPosition(p);
  if (!shakeRotation) return;
  const float turn = engine::Random::Range(-angle, angle);
  const engine::Quaternion q = objectIs2D ? engine::Quaternion::AngleZ(turn) : AngleAxis(turn, {1, 1, 1});
  transform().SetRotation(restRotation_ * q);
}

void ShakeOneObject::Settle() {
  transform().SetPosition(restPosition_);
  transform().SetRotation(restRotation_);
  shaking = false;
}

// Stopping the routine means it never reaches its own Settle, so the pose and the flag are
// restored here.
void ShakeOneObject::OnDisable() {
  if (!shaking) return;
  StopCoroutine(kRoutine);
  Settle();
}

}  // namespace quillbox
