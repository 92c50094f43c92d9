/*
 * Builds the complete WAV image in memory, header first and then samples, writes it to a sibling
 * file and renames that over the target. Put fixes the byte order of each number.
 */
#include "wav_writer.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qb::sfxgen {

namespace {

// WAV is little-endian whatever the host is.
void Put(std::string& bytes, std::uint32_t value, int size) {
  // Lowest byte first: 44100 (0xAC44) with size 4 becomes 44 AC 00 00.
  for (int i = 0; i < size; ++i) {
    bytes.push_back(char((value >> (8 * i)) & 0xFFu));
  }
}

}  // namespace

void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sample_rate) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBitsPerSample = 16;
  constexpr std::uint32_t kBlockAlign = kChannels * kBitsPerSample / 8;
  const auto data_size = std::uint32_t(samples.size() * kBlockAlign);

  std::string bytes;
  bytes.reserve(44 + data_size);
  bytes += "RIFF";
  // Counts what follows this field: the 44 header bytes less the 8 of tag and size, plus the
  // samples.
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
    // The cast keeps the two's complement bits, so -2 becomes 0xFFFE, stored as FE FF.
    Put(bytes, std::uint16_t(sample), 2);
  }

  std::filesystem::path temporary = file;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing here flushes, so the check below also catches late write errors, which the
    // destructor would swallow.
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

}  // namespace qb::sfxgen
