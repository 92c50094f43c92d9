// Writes 16-bit mono PCM WAV files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qb::sfxgen {

// Writes beside the target and renames into place, so a failed run never leaves a truncated
// file that looks up to date to the build. Throws std::runtime_error on failure.
void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sample_rate);

}  // namespace qb::sfxgen
