#pragma once
// A sound from a WAV file ("sounds/Jump1.wav"). Its length comes from the file's sample count,
// so it holds with no audio device; the mixer's copy is made by the audio system when a device
// is open.

#include <memory>
#include <string>

#include "engine/platform/resources.h"

namespace engine {

class AudioClip {
 public:
  // From the bytes of a WAV file; throws FieldError naming `name` when they are not one.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::string bytes);

  // The file's stem ("Jump1"): the name the game keys playing sounds by.
  const std::string& name() const { return name_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0; }
  long long samples() const { return samples_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  const std::string& bytes() const { return bytes_; }
  std::uint64_t id() const { return id_; }

 private:
  std::string name_;
  std::string bytes_;
  long long samples_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  std::uint64_t id_ = 0;
};

template <>
struct AssetLoader<AudioClip> {
  // "sounds/Jump1.wav" (".wav" is added when the name has no extension).
  static std::shared_ptr<AudioClip> Load(const std::string& name, const std::string& path);
};

}  // namespace engine
