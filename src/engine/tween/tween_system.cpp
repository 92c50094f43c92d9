#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

namespace {
// More leg ends than this in one frame (very short legs, a long frame) drop the rest of the time.
constexpr int kMaxLegsPerFrame = 32;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

bool IsAxis(TweenKind k) {
  return k == TweenKind::MoveX || k == TweenKind::MoveY || k == TweenKind::MoveLocalX || k == TweenKind::MoveLocalY;
}
bool IsLocalAxis(TweenKind k) { return k == TweenKind::MoveLocalX || k == TweenKind::MoveLocalY; }
float& AxisOf(Vector3& v, TweenKind k) { return k == TweenKind::MoveX || k == TweenKind::MoveLocalX ? v.x : v.y; }

Color LerpColor(const Color& a, const Color& b, float t) {
  // Overshooting curves would leave the colour range.
  auto c = [t](float x, float y) { return std::clamp(Lerp(x, y, t), 0.0f, 1.0f); };
  return {c(a.r, b.r), c(a.g, b.g), c(a.b, b.b), c(a.a, b.a)};
}
}  // namespace

unsigned TweenSystem::Add(std::unique_ptr<TweenState> tween) {
  tween->id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  const unsigned id = tween->id;
  (running_ ? added_ : tweens_).push_back(std::move(tween));
  return id;
}

TweenState* TweenSystem::Find(unsigned id) {
  if (id == 0) return nullptr;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t->id == id) return t->Alive() ? t.get() : nullptr;
  return nullptr;
}

template <class F>
void TweenSystem::ForEachOf(const GameObject& object, F&& f) {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t->Alive() && t->target.Get() == &object) f(*t);
}

void TweenSystem::Cancel(unsigned id) {
  if (TweenState* t = Find(id)) t->dead = true;
}

void TweenSystem::Cancel(const GameObject& object) {
  ForEachOf(object, [](TweenState& t) { t.dead = true; });
}

void TweenSystem::Pause(const GameObject& object) {
  ForEachOf(object, [](TweenState& t) { t.paused = true; });
}

void TweenSystem::Resume(const GameObject& object) {
  ForEachOf(object, [](TweenState& t) { t.paused = false; });
}

bool TweenSystem::IsTweening(const GameObject& object) const {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t->Alive() && t->target.Get() == &object) return true;
  return false;
}

int TweenSystem::Count() const {
  int n = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list) n += t->Alive() ? 1 : 0;
  return n;
}

void TweenSystem::Run(World&, FramePhase, float dt) {
  running_ = true;
  // Index loop: callbacks may cancel or pause tweens; new ones wait in added_.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenState& t = *tweens_[i];
    if (!t.Alive()) {
      t.dead = true;
      continue;
    }
    if (!t.paused && dt > 0) Advance(t, dt);
  }
  running_ = false;
  std::erase_if(tweens_, [](const std::unique_ptr<TweenState>& t) { return !t->Alive(); });
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

void TweenSystem::Advance(TweenState& t, float dt) {
  float time = dt;
  if (!t.started) {
    if (t.elapsed + time < t.delay) {
      t.elapsed += time;
      return;
    }
    time -= t.delay - t.elapsed;
    t.elapsed = 0;
    t.started = true;
    Begin(t);
  }
  for (int legEnds = 0; t.Alive(); ++legEnds) {
    const float inLeg = t.elapsed + time;
    if (t.duration > 0 && inLeg < t.duration) {
      t.elapsed = inLeg;
      Apply(t, t.elapsed / t.duration);
      return;
    }
    // This leg ends now; what is left over runs on in the next one.
    time = t.duration > 0 ? inLeg - t.duration : 0;
    t.elapsed = 0;
    Apply(t, 1.0f);
    if (!t.Alive()) return;
    const bool last = EndLeg(t);
    if (last) t.dead = true;  // before the callbacks, so they see it finished
    // A callback may destroy the target; the next one is then skipped as well.
    const Ref<GameObject> target = t.target;
    const bool linked = t.linked;
    t.onLeg();
    if (last) {
      if (!linked || target) t.onComplete();
      return;
    }
    // Zero-length legs end one per frame, so an endless loop of them cannot hang the frame.
    if (t.duration <= 0 || legEnds + 1 >= kMaxLegsPerFrame) return;
  }
}

bool TweenSystem::EndLeg(TweenState& t) {
  ++t.legsDone;
  switch (t.loop) {
    case TweenLoop::None:
      return true;
    case TweenLoop::PingPong:
      t.backwards = !t.backwards;
      return t.loops > 0 && t.legsDone >= 2 * t.loops;
    case TweenLoop::Restart:
      return t.loops > 0 && t.legsDone >= t.loops;
  }
  return true;
}

void TweenSystem::Begin(TweenState& t) {
  GameObject* g = t.target.Get();
  if (!g) return;
  const Transform& tr = g->transform();
  if (IsAxis(t.kind)) {
    Vector3 p = IsLocalAxis(t.kind) ? tr.localPosition() : tr.position();
    t.from.x = AxisOf(p, t.kind);
    return;
  }
  switch (t.kind) {
    case TweenKind::Move:
      t.from = tr.position();
      break;
    case TweenKind::MoveLocal:
      t.from = tr.localPosition();
      break;
    case TweenKind::RotateZ: {
      const float target = t.to.z;
      t.from = tr.localEulerAngles();
      t.to = {t.from.x, t.from.y, target};
      break;
    }
    case TweenKind::Scale:
      t.from = tr.localScale();
      break;
    default:
      break;
  }
}

void TweenSystem::Apply(TweenState& t, float legProgress) {
  // A ping-pong leg back is the leg out played in reverse.
  const float e = EaseValue(t.ease, t.backwards ? 1.0f - legProgress : legProgress);
  switch (t.kind) {
    case TweenKind::Value:
      t.onValue(Lerp(t.from.x, t.to.x, e));
      return;
    case TweenKind::ColorValue:
      t.onColor(LerpColor(t.fromColor, t.toColor, e));
      return;
    case TweenKind::Call:
      return;
    default:
      break;
  }
  GameObject* g = t.target.Get();
  if (!g) return;
  Transform& tr = g->transform();
  if (IsAxis(t.kind)) {
    // Only that axis moves; the others stay free for anything else that moves the object.
    const bool local = IsLocalAxis(t.kind);
    Vector3 p = local ? tr.localPosition() : tr.position();
    AxisOf(p, t.kind) = Lerp(t.from.x, t.to.x, e);
    if (local)
      tr.SetLocalPosition(p);
    else
      tr.SetPosition(p);
    return;
  }
  switch (t.kind) {
    case TweenKind::Move:
      tr.SetPosition(Vector3::LerpUnclamped(t.from, t.to, e));
      break;
    case TweenKind::MoveLocal:
      tr.SetLocalPosition(Vector3::LerpUnclamped(t.from, t.to, e));
      break;
    case TweenKind::RotateZ:
      tr.SetLocalEulerAngles({t.from.x, t.from.y, Lerp(t.from.z, t.to.z, e)});
      break;
    case TweenKind::Scale:
      tr.SetLocalScale(Vector3::LerpUnclamped(t.from, t.to, e));
      break;
    default:
      break;
  }
}

}  // namespace engine
