/*
 * Scales each frame by the headroom and then by one gain shared by all its channels, which keeps
 * their balance; that gain carries over between Process calls, so blocks must come in playing
 * order.
 */
#include "engine/audio/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

MixLimiter::MixLimiter(int sampleRate, int channels)
    : channels_(std::max(1, channels)),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate))))) {}

float MixLimiter::HeadroomGain() { return std::pow(10.0f, kHeadroomDb / 20.0f); }

void MixLimiter::Process(float* samples, std::size_t frames) {
  const float headroom = HeadroomGain();
  const auto channels = static_cast<std::size_t>(channels_);
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * channels;
    float peak = 0;
    bool broken = false;
    for (std::size_t c = 0; c < channels; ++c) {
      frame[c] *= headroom;
      peak = std::max(peak, std::abs(frame[c]));
      broken = broken || !std::isfinite(frame[c]);
    }
    // Not a number (a broken clip) would slip past every comparison below: it is silenced instead.
    if (broken) {
      std::fill(frame, frame + channels, 0.0f);
      continue;
    }
    const float allowed = peak > kCeiling ? kCeiling / peak : 1.0f;
    // The minimum makes a drop immediate and a rise gradual: a peak at twice the ceiling halves
    // the gain within this very frame.
    gain_ = std::min(gain_ + (1.0f - gain_) * release_, allowed);
    for (std::size_t c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * gain_, -kCeiling, kCeiling);
  }
}

}  // namespace engine
