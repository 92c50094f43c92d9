#include "engine/audio/audio_clip.h"

#include <SDL_audio.h>
#include <SDL_rwops.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/base/files.h"

namespace engine {

namespace {
// Starts at 1, so no clip made here shares the 0 of a default-constructed one.
std::atomic<std::uint64_t> g_nextClipId{1};

std::string Stem(const std::string& name) {
  // The directories go first, so a dot in a folder name is not taken for the extension. Just the
  // last extension is cut: "hit.2.wav" becomes "hit.2".
  const size_t slash = name.find_last_of('/');
  std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
  if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos) stem.erase(dot);
  return stem;
}

std::uint32_t Little32(const unsigned char* p) {
  // Assembled byte by byte, so neither host byte order nor alignment matters. The casts come
  // before the shifts because a high byte of 0x80 or more would not fit a signed int when shifted
  // by 24.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
int Little16(const unsigned char* p) { return p[0] | p[1] << 8; }

constexpr int kPcm = 1, kFloat = 3, kImaAdpcm = 0x11, kExtensible = 0xFFFE;  // format tags
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// What a WAV file's header says, read without touching its samples.
struct WavHeader {
  int format = 0, channels = 0, frequency = 0, bits = 0;
  int blockAlign = 0, samplesPerBlock = 0;  // of IMA ADPCM
  std::uint64_t dataBytes = 0;

  // Samples whose count follows from the size of the data: plain ones, and IMA ADPCM's whole
  // blocks (the music); anything else is counted by decoding it.
  bool Countable() const {
    const bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floats = format == kFloat && bits == 32;
    return (pcm || floats || Adpcm()) && channels > 0 && frequency > 0;
  }
  bool Adpcm() const { return format == kImaAdpcm && bits == 4 && blockAlign > 0 && samplesPerBlock > 0; }
  long long Samples() const {
    // A decoder drops a cut last block, so only whole ones count.
    if (Adpcm()) return static_cast<long long>(dataBytes / static_cast<std::uint64_t>(blockAlign)) * samplesPerBlock;
    const int frameBytes = bits / 8 * channels;
    return frameBytes > 0 ? static_cast<long long>(dataBytes / static_cast<std::uint64_t>(frameBytes)) : 0;
  }
};

// Walks the RIFF chunks up to the data chunk; `read(offset, out, n)` gives the bytes read.
template <class Read>
std::optional<WavHeader> ReadWavHeader(Read read, std::uint64_t fileSize) {
  unsigned char riff[12];
  if (read(0, riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return std::nullopt;
  WavHeader header;
  bool haveFormat = false;
  for (std::uint64_t at = 12; at + 8 <= fileSize;) {
    unsigned char chunk[8];
    if (read(at, chunk, 8) != 8) return std::nullopt;
    const std::uint32_t size = Little32(chunk + 4);
    at += 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char f[40] = {};
      const size_t want = std::min<size_t>(size, sizeof f);
      if (size < 16 || read(at, f, want) != want) return std::nullopt;
      header.format = Little16(f);
      header.channels = Little16(f + 2);
      header.frequency = static_cast<int>(std::min<std::uint32_t>(Little32(f + 4), 0x7fffffff));
      header.blockAlign = Little16(f + 12);
      header.bits = Little16(f + 14);
      if (size >= 20) header.samplesPerBlock = Little16(f + 18);
      // An extensible header names its format by a GUID whose tail is the same for all the
      // plain ones; any other tail is left to the decoder.
      if (header.format == kExtensible)
        header.format = size >= 40 && std::memcmp(f + 26, kGuidTail, sizeof kGuidTail) == 0 ? Little16(f + 24) : 0;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return std::nullopt;
      header.dataBytes = std::min<std::uint64_t>(size, fileSize - at);  // a cut file keeps what is there
      return header;
    }
    at += static_cast<std::uint64_t>(size) + (size & 1u);
  }
  return std::nullopt;
}

std::optional<WavHeader> HeaderOfBytes(const std::string& bytes) {
  return ReadWavHeader(
      [&](std::uint64_t offset, unsigned char* out, size_t n) -> size_t {
        // Tested before the subtraction below, which would wrap for an offset past the end.
        if (offset >= bytes.size()) return 0;
        const size_t got = std::min<size_t>(n, bytes.size() - static_cast<size_t>(offset));
        // NOLINTNEXTLINE(bugprone-not-null-terminated-result): header bytes into a byte buffer, no text
        std::memcpy(out, bytes.data() + offset, got);
        return got;
      },
      bytes.size());
}

std::optional<WavHeader> HeaderOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // The stream was opened at its end, so its position is the file size; a failed query gives -1
  // and counts as 0.
  const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
  return ReadWavHeader(
      [&](std::uint64_t offset, unsigned char* out, size_t n) -> size_t {
        // An earlier short read leaves failure flags set, and seeking would fail until they are
        // cleared.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        return static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
      },
      size);
}
}  // namespace

void AudioClip::CountByDecoding(const std::string& name, const std::string& bytes) {
  SDL_AudioSpec wavFormat;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL close the stream whether or not loading succeeds, so the throw leaks nothing.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length))
    throw FieldError(name + ": not a readable WAV file (" + SDL_GetError() + ")");
  // Length counts decoded bytes: 176400 bytes of 16-bit stereo at 4 bytes a frame make 44100
  // samples per channel.
  const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
  samples_ = frameBytes > 0 ? static_cast<long long>(length) / frameBytes : 0;
  frequency_ = wavFormat.freq;
  channels_ = wavFormat.channels;
  SDL_FreeWAV(buffer);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& name, std::string bytes) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = Stem(name);
  clip->id_ = g_nextClipId++;
  const std::optional<WavHeader> header = HeaderOfBytes(bytes);
  if (header && header->Countable()) {
    clip->Take(header->channels, header->frequency, header->Samples());
  } else {
    clip->CountByDecoding(name, bytes);
  }
  clip->bytes_ = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::string& name, const std::string& path) {
  const std::optional<WavHeader> header = HeaderOfFile(path);
  if (!header || !header->Countable()) {
    // Samples of no countable kind, or not a WAV at all: decode it whole, which names the fault.
    auto bytes = Files::ReadAllText(path);
    if (!bytes) return nullptr;
    return FromWav(name, std::move(*bytes));
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = Stem(name);
  clip->id_ = g_nextClipId++;
  clip->Take(header->channels, header->frequency, header->Samples());
  clip->path_ = path;
  return clip;
}

void AudioClip::Take(int channels, int frequency, long long samples) {
  channels_ = channels;
  frequency_ = frequency;
  samples_ = samples;
}

const std::string& AudioClip::bytes() const {
  // A failed read is stored as an empty string, so it is not tried again.
  if (!bytes_) bytes_ = Files::ReadAllText(path_).value_or(std::string());
  return *bytes_;
}

std::shared_ptr<AudioClip> AssetLoader<AudioClip>::Load(const std::string& name, const std::string& path) {
  std::string file = path;
  // The size test comes first because for a shorter name the subtraction would wrap and compare
  // would throw.
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".wav") != 0) file += ".wav";
  if (!Files::Exists(file)) return nullptr;
  return AudioClip::FromWavFile(name, file);
}

}  // namespace engine
