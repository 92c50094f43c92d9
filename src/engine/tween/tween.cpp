/*
 * Builds tween records and hands them to the current world's TweenSystem, which owns and steps
 * them. A builder fills in kind, duration and end values and gets back a handle that holds just an
 * id. Handle calls look that id up again and write straight into the live record, so a chain of
 * setters configures a tween that is already registered. The world is looked up anew on every
 * call, so an id has meaning only in the world that issued it.
 */
#include "engine/tween/tween.h"

#include <memory>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {
TweenSystem* System() {
  World* world = World::Current();
  TweenSystem* system = world ? world->GetSystem<TweenSystem>() : nullptr;
  if (!system) Debug::LogError("Tween: no tween system in this world");
  return system;
}

std::unique_ptr<TweenState> NewTween(TweenKind kind, float seconds) {
  auto t = std::make_unique<TweenState>();
  t->kind = kind;
  t->duration = seconds;
  return t;
}

// With no tween system the record is freed here and the handle keeps id 0, which Find never
// matches, so calls chained onto it do nothing.
TweenHandle Start(std::unique_ptr<TweenState> t) {
  TweenSystem* system = System();
  return system ? TweenHandle(system->Add(std::move(t))) : TweenHandle();
}

// A tween of an object that is already gone is never started.
TweenHandle StartOn(GameObject* object, TweenKind kind, Vector3 to, float seconds) {
  if (!object || !object->IsAlive()) return TweenHandle();
  auto t = NewTween(kind, seconds);
  t->target = object;
  t->linked = true;
  t->to = to;
  return Start(std::move(t));
}
}  // namespace

// --- handle -------------------------------------------------------------------------------

TweenState* TweenHandle::state() const {
  // Skips System() and its error log, so a handle kept after its world is gone stays quiet.
  World* world = World::Current();
  TweenSystem* system = world ? world->GetSystem<TweenSystem>() : nullptr;
  return system ? system->Find(id_) : nullptr;
}

bool TweenHandle::IsRunning() const { return state() != nullptr; }

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (TweenState* t = state()) t->ease = ease;
  return *this;
}

// Has an effect only until the tween starts. Frame time beyond the delay goes to the first leg: a
// 0.5 s delay met by a 0.6 s step leaves 0.1 s.
TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (TweenState* t = state()) t->delay = seconds;
  return *this;
}

TweenHandle TweenHandle::SetLoopPingPong(int roundTrips) const {
  if (TweenState* t = state()) {
    t->loop = TweenLoop::PingPong;
    t->loops = roundTrips;
  }
  return *this;
}

TweenHandle TweenHandle::SetLoopRestart(int passes) const {
  if (TweenState* t = state()) {
    t->loop = TweenLoop::Restart;
    t->loops = passes;
  }
  return *this;
}

// Replaces any earlier completion, including the call of a DelayedCall, which is kept in the same
// field.
TweenHandle TweenHandle::OnComplete(Callback<> onComplete) const {
  if (TweenState* t = state()) t->onComplete = std::move(onComplete);
  return *this;
}

TweenHandle TweenHandle::OnLeg(Callback<> onLeg) const {
  if (TweenState* t = state()) t->onLeg = std::move(onLeg);
  return *this;
}

// The target is also the object that the move, rotate and scale kinds act on, so linking one of
// those to another object redirects its motion.
TweenHandle TweenHandle::LinkTo(GameObject* owner) const {
  if (TweenState* t = state()) {
    t->target = owner;
    t->linked = true;  // a null or dead owner ends the tween at its next step
  }
  return *this;
}

void TweenHandle::Cancel() const {
  if (TweenState* t = state()) t->dead = true;
}

void TweenHandle::Pause() const {
  if (TweenState* t = state()) t->paused = true;
}

void TweenHandle::Resume() const {
  if (TweenState* t = state()) t->paused = false;
}

// --- builders -----------------------------------------------------------------------------

TweenHandle Tween::Move(GameObject* o, Vector3 to, float s) { return StartOn(o, TweenKind::Move, to, s); }
TweenHandle Tween::MoveLocal(GameObject* o, Vector3 to, float s) { return StartOn(o, TweenKind::MoveLocal, to, s); }
TweenHandle Tween::MoveX(GameObject* o, float x, float s) { return StartOn(o, TweenKind::MoveX, {x, 0, 0}, s); }
// The end value goes into x for the y axis too: Apply interpolates from.x to to.x and writes the
// result to the axis named by the kind.
TweenHandle Tween::MoveY(GameObject* o, float y, float s) { return StartOn(o, TweenKind::MoveY, {y, 0, 0}, s); }
TweenHandle Tween::MoveLocalX(GameObject* o, float x, float s) {
  return StartOn(o, TweenKind::MoveLocalX, {x, 0, 0}, s);
}
TweenHandle Tween::MoveLocalY(GameObject* o, float y, float s) {
  return StartOn(o, TweenKind::MoveLocalY, {y, 0, 0}, s);
}
TweenHandle Tween::RotateZ(GameObject* o, float deg, float s) { return StartOn(o, TweenKind::RotateZ, {0, 0, deg}, s); }
TweenHandle Tween::Scale(GameObject* o, Vector3 to, float s) { return StartOn(o, TweenKind::Scale, to, s); }

TweenHandle Tween::Value(float from, float to, float seconds, Callback<float> onUpdate) {
  auto t = NewTween(TweenKind::Value, seconds);
  t->from.x = from;
  t->to.x = to;
  t->onValue = std::move(onUpdate);
  return Start(std::move(t));
}

TweenHandle Tween::Value(Color from, Color to, float seconds, Callback<Color> onUpdate) {
  auto t = NewTween(TweenKind::ColorValue, seconds);
  t->fromColor = from;
  t->toColor = to;
  t->onColor = std::move(onUpdate);
  return Start(std::move(t));
}

// The wait is the duration of a tween that changes nothing, and the call is its completion.
// SetDelay adds to it: 1.2 s with a 0.5 s delay fires after 1.7 s.
TweenHandle Tween::DelayedCall(float seconds, Callback<> call) {
  auto t = NewTween(TweenKind::Call, seconds);
  t->onComplete = std::move(call);
  return Start(std::move(t));
}

TweenHandle Tween::DelayedCall(GameObject* owner, float seconds, Callback<> call) {
  if (!owner || !owner->IsAlive()) return TweenHandle();
  return DelayedCall(seconds, std::move(call)).LinkTo(owner);
}

// --- per object ---------------------------------------------------------------------------

void Tween::Pause(GameObject* o) {
  // Null is tested before System(), so a null object logs no error.
  if (TweenSystem* s = o ? System() : nullptr) s->Pause(*o);
}
void Tween::Resume(GameObject* o) {
  if (TweenSystem* s = o ? System() : nullptr) s->Resume(*o);
}
void Tween::Cancel(GameObject* o) {
  if (TweenSystem* s = o ? System() : nullptr) s->Cancel(*o);
}
void Tween::Cancel(unsigned id) {
  if (TweenSystem* s = System()) s->Cancel(id);
}
bool Tween::IsTweening(GameObject* o) {
  TweenSystem* s = o ? System() : nullptr;
  return s && s->IsTweening(*o);
}

}  // namespace engine
