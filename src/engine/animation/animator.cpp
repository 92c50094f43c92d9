/*
 * Runs an AnimatorController as a state machine on one object. Ready builds the per-parameter and
 * per-state lists from the assigned controller, and the other methods index into them by built_'s
 * numbering. Each Internal_Step does one thing: enter the first state, serve a pending Play, or
 * advance the clock, play the clip and try the transitions. Behaviours and clip events may call
 * back into the animator or destroy it, so Notify and the binding's Play report whether it is
 * still alive, and the step ends if not.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Float frame times add up to a hair under whole numbers; an exit at 1.0 still fires on time.
constexpr double kExitTimeSlack = 1e-4;
}  // namespace

void Animator::Awake() {
  awakeFrame_ = world().time().frameCount;
  Ready();
  if (auto* system = world().GetSystem<AnimationSystem>()) system->Add(*this);
}

void Animator::Ready() {
  // A rebuild clears behaviours_ and bindings_, which a running callback is still using, so a
  // controller assigned there waits for a later call. GetBool and HasState do not come through
  // here and answer for the old controller until then.
  if (controller.shared() == built_ || callbackDepth_ > 0) return;
  built_ = controller.shared();
  values_.clear();
  behaviours_.clear();
  bindings_.clear();
  state_ = -1;
  time_ = 0;
  entered_ = false;
  eventsFromStart_ = true;
  pendingState_ = -1;
  if (!built_) return;
  // Triggers start unset whatever their defaultValue says.
  for (const auto& p : built_->parameters) values_.push_back(p.kind == Kind::Bool && p.defaultValue);
  behaviours_.resize(built_->states.size());
  bindings_.resize(built_->states.size());
  for (size_t i = 0; i < built_->states.size(); ++i)
    for (const auto& authored : built_->states[i].behaviours) {
      auto b = authored.type->create();
      ReadContext ctx(built_->name);
      ctx.warnUnknownKeys = false;                    // warned of when the controller loaded
      authored.type->read(*b, authored.fields, ctx);  // checked when the controller loaded
      behaviours_[i].push_back(std::move(b));
    }
  state_ = built_->defaultState;
}

void Animator::WarnOnce(const std::string& text) const {
  // The text itself is the key, so a call repeated each frame logs once. A rebuild does not clear
  // the list.
  if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
  warned_.push_back(text);
  Debug::LogWarning("Animator on '" + gameObject().name() + "': " + text);
}

int Animator::Param(std::string_view name, Kind kind) const {
  if (!built_) {
    WarnOnce("no controller");
    return -1;
  }
  const int i = built_->FindParameter(name);
  if (i < 0) {
    WarnOnce("no parameter '" + std::string(name) + "'");
    return -1;
  }
  if (built_->parameters[static_cast<size_t>(i)].kind != kind) {
    WarnOnce("parameter '" + std::string(name) + "' is " + (kind == Kind::Bool ? "a trigger" : "a bool"));
    return -1;
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  Ready();
  const int i = Param(name, Kind::Bool);
  if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Param(name, Kind::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)];
}

void Animator::SetTrigger(std::string_view name) {
  Ready();
  const int i = Param(name, Kind::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  Ready();
  const int i = Param(name, Kind::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)] = false;
}

void Animator::Play(std::string_view state) { RequestPlay(state, 0, true); }
void Animator::Play(std::string_view state, float normalizedTime) { RequestPlay(state, normalizedTime, false); }

bool Animator::HasState(std::string_view state) const { return built_ && built_->FindState(state) >= 0; }

void Animator::RequestPlay(std::string_view state, float normalizedTime, bool keepIfPlaying) {
  Ready();
  const int i = built_ ? built_->FindState(state) : -1;
  if (i < 0) {
    WarnOnce("no state '" + std::string(state) + "' to play");
    return;
  }
  if (!entered_) {
    // Before the first step: start there instead of the default state, which never began.
    state_ = i;
    time_ = static_cast<double>(normalizedTime) * built_->states[static_cast<size_t>(i)].length();
    return;
  }
  // Only a plain Play of the current state with nothing pending is dropped. Otherwise the latest
  // request replaces an earlier one.
  if (keepIfPlaying && i == state_ && pendingState_ < 0) return;
  pendingState_ = i;
  pendingTime_ = normalizedTime;
}

AnimatorStateInfo Animator::Info(int state) const {
  AnimatorStateInfo info;
  if (!built_ || state < 0) return info;
  const auto& s = built_->states[static_cast<size_t>(state)];
  info.name = s.name;
  info.length = s.length();
  info.loop = s.loop();
  // Only the current state has a clock. SwitchTo sends the exit callbacks before changing state_,
  // so they still see how far the old state got.
  info.normalizedTime = state == state_ ? static_cast<float>(time_ / s.length()) : 0.0f;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const { return Info(state_); }

ClipBinding* Animator::Binding(int state) {
  const auto& s = built_->states[static_cast<size_t>(state)];
  if (!s.clip) return nullptr;
  auto& slot = bindings_[static_cast<size_t>(state)];
  if (!slot) slot = std::make_unique<ClipBinding>(s.clip, gameObject());
  return slot.get();
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
  if (t.hasExitTime) {
    // Counted across passes: 1 s into a 0.5 s clip is 2, so an exit time of 1 still holds in later
    // loops. With the slack, 0.99995 already passes for 1.
    const double normalized = time_ / built_->states[static_cast<size_t>(state_)].length();
    if (normalized + kExitTimeSlack < t.exitTime) return false;
  }
  for (const auto& c : t.conditions)
    if (values_[static_cast<size_t>(c.parameter)] != c.value) return false;
  return true;
}

const AnimatorController::Transition* Animator::NextTransition() const {
  // Any-state transitions come before the state's own, and within a list the first that holds
  // wins. Without the self check, a bool left true would restart its target state at every step.
  for (const auto& t : built_->anyState)
    if ((t.to != state_ || t.canTransitionToSelf) && Holds(t)) return &t;
  for (const auto& t : built_->states[static_cast<size_t>(state_)].transitions)
    if (Holds(t)) return &t;
  return nullptr;
}

bool Animator::Notify(int state, bool entering) {
  const Ref<Animator> self(this);
  const AnimatorStateInfo info = Info(state);
  ++callbackDepth_;
  for (auto& b : behaviours_[static_cast<size_t>(state)]) {
    if (entering)
      b->OnStateEnter(*this, info);
    else
      b->OnStateExit(*this, info);
    if (!self) break;
  }
  --callbackDepth_;
  return static_cast<bool>(self);
}

void Animator::SwitchTo(int state, float normalizedTime) {
  if (!Notify(state_, false)) return;
  state_ = state;
  time_ = static_cast<double>(normalizedTime) * built_->states[static_cast<size_t>(state)].length();
  eventsFromStart_ = true;
  // The binding restarts before the enter callbacks and is sampled after them, so the new pose
  // shows in this step with no time added.
  ClipBinding* binding = Binding(state);
  if (binding) binding->Restart();
  if (!Notify(state_, true)) return;
  if (binding) binding->Sample(time_);
}

void Animator::Internal_Step(float dt) {
  Ready();
  if (!built_) return;
  if (!entered_) {
    // Created during this frame: its object's Start comes first and may pick the state to play.
    if (world().time().frameCount == awakeFrame_) return;
    // Set before the callbacks, so that a Play made in OnStateEnter is queued for the next step
    // instead of changing state_ under Notify.
    entered_ = true;
    eventsFromStart_ = true;
    if (!Notify(state_, true)) return;
    if (ClipBinding* binding = Binding(state_)) binding->Sample(time_);
    return;
  }
  if (pendingState_ >= 0) {
    const int next = pendingState_;
    // Cleared first, so that a Play made by the exit or enter callbacks stays pending for the next
    // step.
    pendingState_ = -1;
    SwitchTo(next, pendingTime_);
    return;
  }
  const double from = time_;
  // With dt 0.1, speed 2 and a state speed of 0.5, time_ moves on by 0.1.
  time_ += static_cast<double>(dt) * speed * built_->states[static_cast<size_t>(state_)].speed;
  if (ClipBinding* binding = Binding(state_)) {
    ++callbackDepth_;
    const bool alive = binding->Play(from, time_, eventsFromStart_, *this);
    --callbackDepth_;
    if (!alive) return;
  }
  eventsFromStart_ = false;
  // Tested after the clip's events, so a parameter set by an event can fire a transition in the
  // same step.
  if (const auto* t = NextTransition()) {
    // Only the triggers this transition asked for are used up. Clearing them before SwitchTo keeps
    // one that a callback sets again.
    for (const auto& c : t->conditions)
      if (built_->parameters[static_cast<size_t>(c.parameter)].kind == Kind::Trigger)
        values_[static_cast<size_t>(c.parameter)] = false;
    SwitchTo(t->to, 0);
  }
}

}  // namespace engine
