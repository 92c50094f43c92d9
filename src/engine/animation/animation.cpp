/*
 * Each clip gets a state that holds its playhead, speed and flags, and Play marks one state as
 * playing while rewinding the others. Internal_Step then moves the playhead and lets the state's
 * binding apply the stretch of time just covered. Events fired in that step may call back into
 * this component, so the step is written to survive states being added, stopped or moved under it.
 */
#include "engine/animation/animation.h"

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "engine/core/world.h"

namespace engine {

void Animation::Awake() {
  SyncStates();
  if (auto* system = world().GetSystem<AnimationSystem>()) system->Add(*this);
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::SyncStates() {
  // Matches by clip, not by name, so a clip already added under another name gets no second state.
  auto ensure = [this](const Asset<AnimationClip>& a) {
    if (!a) return;
    for (const auto& s : states_)
      if (s->clip_ == a.shared()) return;
    AddClip(a.shared(), a->name);
  };
  ensure(clip);
  for (const auto& a : clips) ensure(a);
}

void Animation::SetClip(Asset<AnimationClip> defaultClip) {
  clip = std::move(defaultClip);
  SyncStates();
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> newClip, std::string name) {
  if (!newClip) return;
  for (auto& s : states_)
    if (s->name == name) {
      StopState(*s);
      s->clip_ = std::move(newClip);
      // The binding was made for the old clip; dropping it makes the next step build one for the
      // new clip.
      s->binding_.reset();
      return;
    }
  auto s = std::make_unique<AnimationState>();
  s->name = std::move(name);
  s->clip_ = std::move(newClip);
  states_.push_back(std::move(s));
}

AnimationState* Animation::GetState(std::string_view name) {
  SyncStates();
  for (auto& s : states_)
    if (s->name == name) return s.get();
  return nullptr;
}

bool Animation::Play() {
  SyncStates();
  if (!clip) return false;
  // Looked up by clip, because its state may bear a name other than the clip's own.
  for (auto& s : states_)
    if (s->clip_ == clip.shared()) return Play(s->name);
  return false;
}

bool Animation::Play(std::string_view name) {
  AnimationState* target = GetState(name);
  if (!target) return false;
  for (auto& s : states_)
    if (s.get() != target) StopState(*s);
  // Playing a state that already runs leaves it and its event flag alone, so repeated calls don't
  // fire starting events again.
  if (!target->playing_) {
    target->playing_ = true;
    target->eventsFromStart_ = true;
  }
  return true;
}

void Animation::StopState(AnimationState& s) {
  // Speed is kept, so a state set to play backwards still does so next time.
  s.playing_ = false;
  s.time = 0;
}

void Animation::Stop() {
  for (auto& s : states_) StopState(*s);
}

bool Animation::IsPlaying() const {
  for (const auto& s : states_)
    if (s->playing_) return true;
  return false;
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name == name) return s->playing_;
  return false;
}

void Animation::Internal_Step(float dt) {
  // States stay put in memory; an event may add more or play another.
  std::vector<AnimationState*> playing;
  for (auto& s : states_)
    if (s->playing_) playing.push_back(s.get());
  for (AnimationState* s : playing) {
    // An event from a state stepped earlier in this loop may have stopped this one.
    if (!s->playing_) continue;
    if (!s->binding_) s->binding_ = std::make_unique<ClipBinding>(s->clip_, gameObject());
    const double from = s->time;
    double to = from + static_cast<double>(dt) * s->speed;
    const double len = s->length();
    // Direction decides which end counts: length 1, time 0.95 and a step of 0.1 give 1.05, past
    // the end, which is clamped to 1. A speed of 0 never ends.
    const bool ends = !s->loop() && ((s->speed > 0 && to >= len) || (s->speed < 0 && to <= 0));
    if (ends) to = std::clamp(to, 0.0, len);
    // Stored before events fire, so a handler sees the new time and can change it.
    s->time = static_cast<float>(to);
    const bool eventsFromStart = s->eventsFromStart_;
    s->eventsFromStart_ = false;
    // On false the step leaves at once, touching neither this state nor the remaining ones.
    if (!s->binding_->Play(from, to, eventsFromStart, *this)) return;
    // A handler that moved the playhead elsewhere keeps the state playing; otherwise it stops and
    // rewinds.
    if (ends && s->playing_ && s->time == static_cast<float>(to)) StopState(*s);
  }
}

}  // namespace engine
