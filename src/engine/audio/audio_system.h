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
// converted for the device a second of it a frame (all at once, a minute of music would stall a
// frame for a tenth of a second or more), starts sounding when that is done, and is let go when it
// stops: a minute of music is tens of megabytes once converted.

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
  int StartChannel(AudioSource& source, const AudioClip& clip, bool loop, float volume);
  void StopChannel(int channel, const AudioSource& source);
  void PauseChannel(int channel, const AudioSource& source, bool paused);
  void SetChannelVolume(int channel, const AudioSource& source, float volume);
  void ApplyMasterVolume(float volume);

  // Clips at least this long are converted for the device over frames, and only kept while they play.
  static constexpr float kKeptDecodedSeconds = 20.0f;
  static constexpr float kConvertedSecondsPerFrame = 1.0f;
  // Long clips still being converted.
  int convertingCount() const { return static_cast<int>(conversions_.size()); }

 private:
  struct Decoded {
    Mix_Chunk* chunk = nullptr;
    bool kept = true;            // false: freed once no channel plays it
    std::vector<Uint8> samples;  // of a converted long clip, which its chunk plays in place
  };
  // A long clip on its way to the device, and the sources that wait to sound it.
  struct Conversion {
    std::uint64_t clipId = 0;
    Uint8* wav = nullptr;  // the file's samples, in its own format
    Uint32 wavBytes = 0;
    Uint32 fed = 0;
    Uint32 bytesPerFrame = 0;  // of the file's samples, per frame of the game
    SDL_AudioStream* stream = nullptr;
    std::vector<Uint8> converted;
    std::vector<Ref<AudioSource>> waiting;
  };
  static void PostMix(void* self, Uint8* stream, int bytes);
  void Convert(AudioSource& source, const AudioClip& clip);
  void AdvanceConversions();
  // Gives the converted samples to the mixer and starts every source still waiting for them.
  void Finish(Conversion& conversion);
  static void Free(Conversion& conversion);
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
  std::vector<Conversion> conversions_;
  int deviceRate_ = 0, deviceChannels_ = 0;
  Uint16 deviceFormat_ = 0;
};

// The global listener volume (the master volume of all sound), 0 to 1.
class AudioListener : public Component {
  QB_COMPONENT(AudioListener, Component)

 public:
  static float volume();
  static void SetVolume(float volume);
};

}  // namespace engine
