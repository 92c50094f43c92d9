/*
 * Serialises mono 16-bit samples into a complete WAV image in memory, either as plain PCM or as
 * IMA ADPCM, and hands it to WriteAtomically. On the ADPCM path the sample count fixes the block
 * length, EncodeBlocks codes the samples, and the header fields are derived from that same block
 * length. The round trip runs the same encoder but keeps the predictor after each sample instead
 * of the bytes, so it yields what a decoder would rebuild.
 */
#include "wav_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qb::sfxgen {

namespace {

// WAV is little-endian whatever the host is.
void Put(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    bytes.push_back(char((value >> (8 * i)) & 0xFFu));
  }
}

// Declared early because both writers call it and its body comes in the later unnamed namespace.
void WriteAtomically(const std::filesystem::path& file, const std::string& bytes);

constexpr int kStepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the nibble without its sign bit: small magnitudes (0 to 3) shrink the step slowly,
// large ones (4 to 7) grow it fast.
constexpr int kIndexTable[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One channel's coder: the encoder runs the decoder's own arithmetic, so both stay in step.
struct ImaState {
  int predictor = 0;
  int index = 0;

  int Decode(int nibble) {
    const int step = kStepTable[index];
    // The extra eighth of a step puts the result near the middle of the range that the nibble's
    // three magnitude bits stand for.
    int diff = step >> 3;
    if (nibble & 4) diff += step;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 1) diff += step >> 2;
    // The clamp keeps the predictor within 16 bits, so the later casts to int16_t lose nothing.
    predictor = std::clamp(nibble & 8 ? predictor - diff : predictor + diff, -32768, 32767);
    index = std::clamp(index + kIndexTable[nibble & 7], 0, 88);
    return predictor;
  }

  // Picks the nibble by successive subtraction of step, step/2 and step/4. From a fresh state
  // (step 7), sample 10 leaves 3 after the first bit and 0 after the second, giving nibble 6;
  // Decode then rebuilds 0 + 7 + 3 = 10 and moves index to 6.
  int Encode(int sample) {
    const int step = kStepTable[index];
    int diff = sample - predictor;
    int nibble = 0;
    if (diff < 0) {
      nibble = 8;
      diff = -diff;
    }
    if (diff >= step) {
      nibble |= 4;
      diff -= step;
    }
    if (diff >= step >> 1) {
      nibble |= 2;
      diff -= step >> 1;
    }
    if (diff >= step >> 2) {
      nibble |= 1;
    }
    // Advances the state by the decoded value, not the true sample, so the next difference also
    // corrects this one's rounding error.
    Decode(nibble);
    return nibble;
  }
};

// The blocks of the file, each a header (its first sample whole and the step index) and the
// rest two samples a byte, low nibble first; `decoded` gets what a decoder makes of them.
std::string EncodeBlocks(const std::vector<std::int16_t>& samples, std::size_t per_block,
                         std::vector<std::int16_t>* decoded) {
  std::string bytes;
  ImaState state;
  for (std::size_t start = 0; start < samples.size(); start += per_block) {
    // Reads past the end give 0, which fills up the last block.
    auto at = [&](std::size_t i) { return start + i < samples.size() ? int(samples[start + i]) : 0; };
    // The predictor restarts from an exact sample in each block, while the step index carries over
    // from the block before.
    state.predictor = at(0);
    Put(bytes, std::uint16_t(std::int16_t(state.predictor)), 2);
    bytes.push_back(char(state.index));
    bytes.push_back(0);
    if (decoded) decoded->push_back(std::int16_t(state.predictor));
    // Relies on per_block being odd: after the header sample, the rest pair up exactly.
    for (std::size_t i = 1; i < per_block; i += 2) {
      const int low = state.Encode(at(i));
      if (decoded) decoded->push_back(std::int16_t(state.predictor));
      const int high = state.Encode(at(i + 1));
      if (decoded) decoded->push_back(std::int16_t(state.predictor));
      bytes.push_back(char(low | high << 4));
    }
  }
  return bytes;
}

}  // namespace

std::size_t ImaAdpcmSamplesPerBlock(std::size_t samples) {
  // Blocks of 256 to 2048 bytes (a multiple of 4) hold 505 to 4089 samples, one more than a
  // multiple of 8: the longest that divides the count, so a loop ends exactly on its last sample.
  for (std::size_t per_block = 4089; per_block >= 505; per_block -= 8) {
    if (samples % per_block == 0) return per_block;
  }
  // No length fits, so use 1024-byte blocks and pad: 3000 samples become 2 blocks, 4082 samples
  // with 1082 zeros.
  return 2041;
}

std::vector<std::int16_t> ImaAdpcmRoundTrip(const std::vector<std::int16_t>& samples) {
  std::vector<std::int16_t> decoded;
  EncodeBlocks(samples, ImaAdpcmSamplesPerBlock(samples.size()), &decoded);
  return decoded;
}

void WriteImaAdpcmWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sample_rate) {
  const std::size_t per_block = ImaAdpcmSamplesPerBlock(samples.size());
  const std::string data = EncodeBlocks(samples, per_block, nullptr);
  // Four header bytes plus half a byte for each remaining sample: 2041 samples take 4 + 1020 =
  // 1024 bytes.
  const auto block_align = std::uint32_t(4 + (per_block - 1) / 2);
  const std::size_t blocks = (samples.size() + per_block - 1) / per_block;

  std::string bytes;
  bytes += "RIFF";
  Put(bytes, std::uint32_t(4 + 8 + 20 + 8 + 4 + 8 + data.size()), 4);
  bytes += "WAVEfmt ";
  Put(bytes, 20, 4);    // size of the format chunk
  Put(bytes, 0x11, 2);  // IMA ADPCM
  Put(bytes, 1, 2);     // mono
  Put(bytes, std::uint32_t(sample_rate), 4);
  Put(bytes, std::uint32_t(std::uint64_t(sample_rate) * block_align / per_block), 4);
  Put(bytes, block_align, 2);
  Put(bytes, 4, 2);  // bits a sample
  Put(bytes, 2, 2);  // size of the extra format bytes
  Put(bytes, std::uint32_t(per_block), 2);
  bytes += "fact";
  Put(bytes, 4, 4);
  // Counts the padding too, matching what the blocks decode to.
  Put(bytes, std::uint32_t(blocks * per_block), 4);
  bytes += "data";
  Put(bytes, std::uint32_t(data.size()), 4);
  bytes += data;
  WriteAtomically(file, bytes);
}

void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sample_rate) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBitsPerSample = 16;
  constexpr std::uint32_t kBlockAlign = kChannels * kBitsPerSample / 8;
  const auto data_size = std::uint32_t(samples.size() * kBlockAlign);

  std::string bytes;
  bytes.reserve(44 + data_size);
  bytes += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes - 8 = 36.
  Put(bytes, 36 + data_size, 4);
  bytes += "WAVEfmt ";
  Put(bytes, 16, 4);  // size of the format chunk
  Put(bytes, 1, 2);   // PCM
  Put(bytes, kChannels, 2);
  Put(bytes, std::uint32_t(sample_rate), 4);
  Put(bytes, std::uint32_t(sample_rate) * kBlockAlign, 4);
  Put(bytes, kBlockAlign, 2);
  Put(bytes, kBitsPerSample, 2);
  bytes += "data";
  Put(bytes, data_size, 4);
  for (const std::int16_t sample : samples) {
    Put(bytes, std::uint16_t(sample), 2);
  }
  WriteAtomically(file, bytes);
}

namespace {

void WriteAtomically(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::path temporary = file;
  // Appending to the full name keeps the temporary in the target's directory, so the rename stays
  // on one file system.
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the stream state before the check
    // and the rename.
    out.close();
    if (!out) {
      throw std::runtime_error(temporary.string() + ": cannot write");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw std::runtime_error(file.string() + ": cannot replace: " + error.message());
  }
}

}  // namespace

}  // namespace qb::sfxgen
