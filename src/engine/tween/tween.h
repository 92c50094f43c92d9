#pragma once
// Tweens for gameplay code, on scaled game time (a time scale of 0 freezes them):
//
//   Tween::MoveX(boss, xStart, 2.0f).OnComplete(Bind(this, &Boss::Patrol));
//   Tween::MoveLocal(obj, target, 3.0f).SetLoopPingPong().OnLeg(Bind(this, &Mover::Flip));
//   Tween::Scale(icon, {1.5f, 1.5f, 1}, 0.3f).SetEase(Ease::OutBack).SetLoopPingPong(1);
//   Tween::Value(15, 5, 1.0f, Bind(this, [cam](float v) { ... })).SetEase(Ease::InOutQuint).LinkTo(owner);
//   unsigned id = Tween::DelayedCall(boss, 1.2f, Bind(this, [..] { ... })).id();   Tween::Cancel(id);
//   Tween::Pause(boss); Tween::Resume(boss); Tween::Cancel(boss);
//
// A tween that moves an object, or is linked to one, dies silently with it: it stops at once
// and calls nothing. Its callbacks are bound to their own owner as every callback is, so a tween
// on one object never calls into another that is gone. Set a tween up right after creating it;
// its start values are read when its delay is over. Loops count round trips (ping-pong) or
// passes (restart); none or 0 means endless, and an endless tween never completes (use OnLeg).

#include "engine/base/math.h"
#include "engine/core/callback.h"
#include "engine/tween/ease.h"

namespace engine {

class GameObject;
struct TweenState;

// Refers to a tween by id; every call does nothing once the tween has ended.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(unsigned id) : id_(id) {}

  unsigned id() const { return id_; }
  bool IsRunning() const;

  TweenHandle SetEase(Ease ease) const;
  TweenHandle SetDelay(float seconds) const;
  // Out and back `roundTrips` times; the completion runs after the last leg back.
  TweenHandle SetLoopPingPong(int roundTrips = 0) const;
  // Runs `passes` times, each from the start values again.
  TweenHandle SetLoopRestart(int passes = 0) const;
  TweenHandle OnComplete(Callback<> onComplete) const;
  // At the end of every leg (each way of a ping-pong, each pass of a restart loop).
  TweenHandle OnLeg(Callback<> onLeg) const;
  // The tween dies with this object (value tweens and delayed calls have no object of their own).
  TweenHandle LinkTo(GameObject* owner) const;

  void Cancel() const;
  void Pause() const;
  void Resume() const;

 private:
  TweenState* state() const;
  unsigned id_ = 0;
};

class Tween {
 public:
  // World position, local position, or one of their axes.
  static TweenHandle Move(GameObject* object, Vector3 to, float seconds);
  static TweenHandle MoveLocal(GameObject* object, Vector3 to, float seconds);
  static TweenHandle MoveX(GameObject* object, float x, float seconds);
  static TweenHandle MoveY(GameObject* object, float y, float seconds);
  static TweenHandle MoveLocalX(GameObject* object, float x, float seconds);
  static TweenHandle MoveLocalY(GameObject* object, float y, float seconds);
  // Local angle about z, in degrees, counted on from the current angle (-1440 turns four times).
  static TweenHandle RotateZ(GameObject* object, float degrees, float seconds);
  static TweenHandle Scale(GameObject* object, Vector3 to, float seconds);
  // A plain value handed to onUpdate at every step.
  static TweenHandle Value(float from, float to, float seconds, Callback<float> onUpdate);
  static TweenHandle Value(Color from, Color to, float seconds, Callback<Color> onUpdate);
  // Calls `call` after `seconds`; with an owner, only if the owner still exists.
  static TweenHandle DelayedCall(float seconds, Callback<> call);
  static TweenHandle DelayedCall(GameObject* owner, float seconds, Callback<> call);

  // Every tween moving (or linked to) the object.
  static void Pause(GameObject* object);
  static void Resume(GameObject* object);
  static void Cancel(GameObject* object);
  static void Cancel(unsigned id);
  static bool IsTweening(GameObject* object);
};

}  // namespace engine
