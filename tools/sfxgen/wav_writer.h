// Writes mono WAV files: 16-bit PCM, or IMA ADPCM (4 bits a sample) for the long music loops.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qb::sfxgen {

// Writes beside the target and renames into place, so a failed run never leaves a truncated
// file that looks up to date to the build. Throws std::runtime_error on failure.
void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sample_rate);
void WriteImaAdpcmWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sample_rate);

// The samples an IMA ADPCM file of `samples` decodes to: every block is whole (decoders drop a
// cut last block), so a count no block length divides is padded with silence.
std::size_t ImaAdpcmSamplesPerBlock(std::size_t samples);
// The same samples as IMA ADPCM decodes them, for checking what the encoding loses.
std::vector<std::int16_t> ImaAdpcmRoundTrip(const std::vector<std::int16_t>& samples);

}  // namespace qb::sfxgen
