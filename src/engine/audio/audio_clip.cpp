#include "engine/audio/audio_clip.h"

#include <SDL_audio.h>
#include <SDL_rwops.h>

#include <atomic>

#include "engine/platform/files.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextClipId{1};

std::string Stem(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
  if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos) stem.erase(dot);
  return stem;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string bytes) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = Stem(name);
  clip->id_ = g_nextClipId++;
  SDL_AudioSpec wavFormat;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length))
    throw FieldError(name + ": not a readable WAV file (" + SDL_GetError() + ")");
  const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
  clip->samples_ = frameBytes > 0 ? static_cast<long long>(length) / frameBytes : 0;
  clip->frequency_ = wavFormat.freq;
  clip->channels_ = wavFormat.channels;
  SDL_FreeWAV(buffer);
  clip->bytes_ = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AssetLoader<AudioClip>::Load(const std::string& name, const std::string& path) {
  std::string file = path;
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".wav") != 0) file += ".wav";
  auto bytes = Files::ReadAllText(file);
  if (!bytes) return nullptr;
  return AudioClip::FromWav(name, std::move(*bytes));
}

}  // namespace engine
