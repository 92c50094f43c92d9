#pragma once
// A sound from a WAV file ("sounds/Jump1.wav"). Its length comes from the file's sample count,
// so it holds with no audio device; the mixer's copy is made by the audio system when a device
// is open. A clip loaded from a file reads only its header at first and its samples when first
// played: the music loops alone are megabytes that start-up does not need.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/resources.h"

namespace engine {

class AudioClip {
 public:
  // From the bytes of a WAV file; throws FieldError naming `name` when they are not one.
  static std::shared_ptr<AudioClip> FromWav(const std::string& name, std::string bytes);
  // From a WAV file: the header now, the bytes when asked for; throws like FromWav.
  static std::shared_ptr<AudioClip> FromWavFile(const std::string& name, const std::string& path);

  // The file's stem ("Jump1"): the name the game keys playing sounds by.
  const std::string& name() const { return name_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0; }
  long long samples() const { return samples_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // The whole file; empty when it can no longer be read.
  const std::string& bytes() const;
  std::uint64_t id() const { return id_; }

 private:
  void CountByDecoding(const std::string& name, const std::string& bytes);
  void Take(int channels, int frequency, long long samples);

  std::string name_;
  std::string path_;
  mutable std::optional<std::string> bytes_;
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
