#pragma once
// Plays a clip. Playback time runs on the real clock of the frames (time scale does not slow
// it) and is kept by the engine itself, so isPlaying and time hold the same with a device or
// without one (headless, or no sound card): a clip of 0.5 s started now stops playing after
// 0.5 s of frames. The device only follows.

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/platform/resources.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class AudioSource : public Component {
  QB_COMPONENT(AudioSource, Component)

 public:
  enum class RolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };
  // Delays given in samples count at this rate.
  static constexpr int kOutputRate = 48000;

  Asset<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  // Kept for the content; the game's sound is not positional.
  RolloffMode rolloffMode = RolloffMode::Logarithmic;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, clip);
    QB_FIELD(v, volume);
    QB_FIELD(v, loop);
    QB_FIELD(v, mute);
    QB_FIELD(v, playOnAwake);
    QB_FIELD(v, rolloffMode);
  }

  void Play() { PlayDelayed(0); }
  // Starts after `delaySamples` samples at kOutputRate.
  void Play(std::uint64_t delaySamples) { PlayDelayed(static_cast<float>(delaySamples) / kOutputRate); }
  void PlayDelayed(float seconds);
  void Stop();
  void Pause();
  void UnPause();
  // True from Play (its delay included) until the clip ends or Stop; a paused source is not
  // playing.
  bool isPlaying() const { return state_ == State::Waiting || state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  // Seconds into the clip.
  float time() const { return position_; }
  // A second gain, 0 to 1, for whoever lowers this source under another sound for a while (music
  // under a cue): the volume stays what its owner set. Not saved with the content.
  float duck = 1;
  // The gain the device is given: volume and duck, or 0 when muted.
  float audibleVolume() const { return mute ? 0.0f : volume * duck; }

  // Device channel while sounding; -1 otherwise.
  int channel() const { return channel_; }

  // Called by the audio system once per frame with the frame's real seconds.
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Waiting, Playing, Paused };
  void StartSounding();
  void Silence();

  State state_ = State::Stopped;
  State pausedFrom_ = State::Stopped;
  float delay_ = 0;
  float position_ = 0;
  int channel_ = -1;
  bool awakePlayed_ = false;
};

}  // namespace engine
