/*
 * Keeps a source's playback state and time in frame seconds, with the AudioSystem's channel
 * following. PlayDelayed registers the source through Track, which makes the system call Advance
 * each frame. Advance counts down the delay, starts the sound and ends or wraps it at the clip's
 * length, even when channel_ is -1.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine {

namespace {
AudioSystem* SystemOf(const Component& c) { return c.world().GetSystem<AudioSystem>(); }
}  // namespace

// awakePlayed_ is set even if nothing played, so playOnAwake counts at the first enabling only.
void AudioSource::OnEnable() {
  if (playOnAwake && !awakePlayed_ && clip) Play();
  awakePlayed_ = true;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::PlayDelayed(float seconds) {
  Silence();
  if (!clip) {
    state_ = State::Stopped;
    return;
  }
  position_ = 0;
  delay_ = std::max(0.0f, seconds);
  state_ = State::Waiting;
  if (delay_ <= 0) StartSounding();
  if (AudioSystem* s = SystemOf(*this)) s->Track(*this);
}

void AudioSource::StartSounding() {
  state_ = State::Playing;
  if (AudioSystem* s = SystemOf(*this)) channel_ = s->StartChannel(*this, *clip, loop, audibleVolume());
}

void AudioSource::Silence() {
  if (channel_ >= 0)
    if (AudioSystem* s = SystemOf(*this)) s->StopChannel(channel_, *this);
  channel_ = -1;
}

void AudioSource::Stop() {
  Silence();
  state_ = State::Stopped;
  position_ = 0;
  delay_ = 0;
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  // Waiting or Playing, so that UnPause resumes a delay as well as a sound.
  pausedFrom_ = state_;
  state_ = State::Paused;
  if (AudioSystem* s = SystemOf(*this)) s->PauseChannel(channel_, *this, true);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = pausedFrom_;
  if (AudioSystem* s = SystemOf(*this)) {
    s->PauseChannel(channel_, *this, false);
    // A paused source falls out of the system's list, so it has to be tracked again.
    s->Track(*this);
  }
}

void AudioSource::Advance(float seconds) {
  if (state_ == State::Waiting) {
    delay_ -= seconds;
    if (delay_ > 0) return;
    seconds = -delay_;  // the part of the frame after the start
    delay_ = 0;
    StartSounding();
  }
  if (state_ != State::Playing || !clip) return;
  if (AudioSystem* s = SystemOf(*this)) s->SetChannelVolume(channel_, *this, audibleVolume());
  position_ += seconds;
  const float length = clip->length();
  if (position_ < length) return;
  if (loop && length > 0) {
    // Keeps the overshoot: in a 0.5 s loop, 0.55 becomes 0.05.
    position_ = std::fmod(position_, length);
    return;
  }
  Stop();
}

}  // namespace engine
