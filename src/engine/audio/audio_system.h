#pragma once
// Sound through SDL_mixer. Without a device (headless, or none could be opened) the game runs
// silently and every source keeps its time as if it sounded. The device is opened on a thread of
// its own (a sound server can take a tenth of a second to answer), so the first frame need not
// wait for it; until it is open, sounds are silent as without one. Sources are advanced at the end of
// every frame by the frame's real seconds; the device is paused while the app is in the
// background, and so is the sources' time.
//
// The device mixes in floats, which do not clip while channels add up; the sum then goes through a
// MixLimiter (headroom and a peak limiter) on the device's thread. A long clip (the music) is
// decoded for the device while it plays and let go when it stops: a minute of music is tens of
// megabytes once decoded.

#include <SDL_mixer.h>
#include <SDL_thread.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/mix_limiter.h"
#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(bool withDevice);
  ~AudioSystem() override;

  void Run(World& world, FramePhase phase, float dt) override;
  void OnApplicationPause(bool paused) override;
  // Waits for the device's opening when it is still under way.
  bool hasDevice() {
    Settle(true);
    return device_;
  }

  // Sources with time running (playing or waiting for their delay).
  void Track(AudioSource& source);
  int trackedCount() const { return static_cast<int>(playing_.size()); }

  // The device side; all of them do nothing without a device. StartChannel gives -1 when the
  // sound cannot be heard (no device, no free channel).
  int StartChannel(const AudioSource& source, const AudioClip& clip, bool loop, float volume);
  void StopChannel(int channel, const AudioSource& source);
  void PauseChannel(int channel, const AudioSource& source, bool paused);
  void SetChannelVolume(int channel, const AudioSource& source, float volume);
  void ApplyMasterVolume(float volume);

  // Clips at least this long are decoded for the device only while they play.
  static constexpr float kKeptDecodedSeconds = 20.0f;

 private:
  struct Decoded {
    Mix_Chunk* chunk = nullptr;
    bool kept = true;  // false: freed once no channel plays it
  };
  static void PostMix(void* self, Uint8* stream, int bytes);
  void ReleaseUnplayed(std::uint64_t clipId);
  bool Owns(int channel, const AudioSource& source) const;
  Mix_Chunk* Chunk(const AudioClip& clip);
  static int OpenDevice(void* self);
  // Takes the opened device into use once its thread is done (or at once, waiting, with `wait`).
  void Settle(bool wait = false);
  // Sets the opened device up, or says why there is none.
  void Adopt();

  SDL_Thread* opener_ = nullptr;
  std::atomic<int> opened_{0};  // 0 under way, 1 open, -1 failed
  std::string openError_;
  bool device_ = false;
  bool paused_ = false;
  std::unordered_map<std::uint64_t, Decoded> chunks_;
  std::vector<Ref<AudioSource>> playing_;
  std::vector<const AudioSource*> owners_;    // by channel
  std::vector<std::uint64_t> clipOfChannel_;  // by channel, while owned
  std::unique_ptr<MixLimiter> limiter_;       // used on the device's thread only
};

// The global listener volume (the master volume of all sound), 0 to 1.
class AudioListener : public Component {
  QB_COMPONENT(AudioListener, Component)

 public:
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace engine
