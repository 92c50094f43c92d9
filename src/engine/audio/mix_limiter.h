#pragma once
// The last stage of the mix, on the summed float samples of every channel: a fixed headroom, then
// a peak limiter that holds every sample under its ceiling. Effects over music add up past full
// scale now and then (two loud effects on a loud bar); the headroom keeps most of those sums
// clear, and the limiter turns the rest down for a moment instead of clipping them. It reacts at
// once to a peak and lets go over `releaseSeconds`, so what it does is heard as a short dip, never
// as a crackle.

#include <cstddef>

namespace engine {

class MixLimiter {
 public:
  static constexpr float kHeadroomDb = -3.0f;
  // -1 dBFS: what the device's own conversion and a phone's speaker can still take cleanly.
  static constexpr float kCeiling = 0.8912509f;
  static constexpr float kReleaseSeconds = 0.12f;

  MixLimiter(int sampleRate, int channels);

  // Interleaved samples, `frames` of `channels` each, changed in place.
  void Process(float* samples, std::size_t frames);

  // The gain the headroom applies, and the limiter's own gain now (1 while it does nothing).
  static float HeadroomGain();
  float gain() const { return gain_; }
  int channels() const { return channels_; }

 private:
  int channels_;
  float release_;  // share of the way back to 1 each frame
  float gain_ = 1;
};

}  // namespace engine
