// Turns sound parameters into samples: each voice rendered on its own, mixed, freed of DC,
// faded at both ends and normalised.
#pragma once

#include <cstdint>
#include <vector>

#include "sound_params.h"

namespace qb::sfxgen {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPeakDbfs = -1.0;

// One voice at full envelope, kSampleRate samples a second; `seed` drives its noise and crackle.
std::vector<double> RenderVoice(const Voice& voice, std::uint64_t seed);

// Every second sample of `samples` (kSampleRate) after a low-pass below the new rate's top: 22050 Hz.
std::vector<double> HalveRate(const std::vector<double>& samples);

// The finished sound as 16-bit samples at the sound's sample_rate, peaking at its peak_dbfs (kPeakDbfs unless set).
// Throws std::runtime_error if the voices add up to silence, since there is nothing to normalise.
std::vector<std::int16_t> RenderSound(const SoundParams& params);

}  // namespace qb::sfxgen
