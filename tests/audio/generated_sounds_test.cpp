// Checks the sound effects the build synthesises into the assets folder: every clip the sound
// manager indexes is there, in the format the mixer is fed, audible, unclipped and distinct.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// In the order of the sound manager's clip list.
const std::vector<std::string> kSoundNames = {
    "blade", "Bonus", "Dog1", "Dog2", "firework", "firework2", "firework3", "firework4", "firework5", "general_button",
    "IsLand", "Jump1", "Jump2", "Jump3", "Jump4", "Run_foot_Step", "Run_foot_Step2", "Warning", "yeah",
    // After the music loops in the list: the events added since.
    "PickStar1", "PickStar2", "PickStar3", "PickStar4", "PickStar5", "PickStar6", "PickStar7", "PickStar8",
    "PickHeart1", "PickHeart2", "PickHeart3", "PickHeart4", "PickEnergy1", "PickEnergy2", "PickEnergy3", "PickEnergy4",
    "PickEnergy5", "PickEnergy6", "PickEnergy7", "PickEnergy8", "LifeLost", "BossShot", "BossLunge", "BossMace",
    "CountdownTick", "GameLost"};

struct WavClip {
  std::uint16_t format = 0;
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t bits_per_sample = 0;
  std::vector<std::int16_t> samples;  // filled only for 16-bit PCM

  double Seconds() const {
    return sample_rate == 0 || channels == 0 ? 0.0 : double(samples.size()) / channels / sample_rate;
  }
};

std::uint32_t ReadLittleEndian(const std::vector<char>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

// Walks the RIFF chunks; returns nothing if the file is missing or is not a well-formed WAV.
std::optional<WavClip> LoadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  WavClip clip;
  bool have_format = false;
  bool have_data = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.data() + at, 4);
    const std::size_t size = ReadLittleEndian(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    if (body + size > bytes.size()) {
      return std::nullopt;
    }
    if (id == "fmt " && size >= 16) {
      clip.format = std::uint16_t(ReadLittleEndian(bytes, body, 2));
      clip.channels = std::uint16_t(ReadLittleEndian(bytes, body + 2, 2));
      clip.sample_rate = ReadLittleEndian(bytes, body + 4, 4);
      clip.bits_per_sample = std::uint16_t(ReadLittleEndian(bytes, body + 14, 2));
      have_format = true;
    } else if (id == "data" && have_format) {
      if (clip.format == 1 && clip.bits_per_sample == 16) {
        for (std::size_t i = 0; i + 1 < size; i += 2) {
          clip.samples.push_back(std::int16_t(ReadLittleEndian(bytes, body + i, 2)));
        }
      }
      have_data = true;
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  if (!have_format || !have_data) {
    return std::nullopt;
  }
  return clip;
}

const std::filesystem::path kSoundsDir = std::filesystem::path(QB_ASSETS_DIR) / "sounds";

// Each file is read once for the whole run.
const std::optional<WavClip>& Clip(const std::string& name) {
  static std::map<std::string, std::optional<WavClip>> cache;
  auto found = cache.find(name);
  if (found == cache.end()) {
    found = cache.emplace(name, LoadWav(kSoundsDir / (name + ".wav"))).first;
  }
  return found->second;
}

double RootMeanSquare(const std::vector<std::int16_t>& samples) {
  double sum = 0.0;
  for (const std::int16_t sample : samples) {
    const double x = sample / 32768.0;
    sum += x * x;
  }
  return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

// The longest stretch of consecutive samples at (or one step from) full scale.
std::size_t LongestFullScaleRun(const std::vector<std::int16_t>& samples) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (const std::int16_t sample : samples) {
    run = (sample >= 32766 || sample <= -32767) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

class GeneratedSoundTest : public testing::TestWithParam<std::string> {};

TEST_P(GeneratedSoundTest, IsAudibleUnclippedMonoClipOfGameLength) {
  const std::optional<WavClip>& clip = Clip(GetParam());
  ASSERT_TRUE(clip.has_value()) << (kSoundsDir / (GetParam() + ".wav")) << " is missing or not a WAV file";
  ASSERT_EQ(clip->format, 1) << "not PCM";
  ASSERT_EQ(clip->bits_per_sample, 16);
  ASSERT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->sample_rate, 44100u);

  EXPECT_GE(clip->Seconds(), 0.05);
  EXPECT_LE(clip->Seconds(), 3.0);

  // -40 dBFS over the whole clip: quieter than that is lost under the game.
  EXPECT_GT(RootMeanSquare(clip->samples), 0.01);
  EXPECT_LT(LongestFullScaleRun(clip->samples), 2u) << "clipped";

  // Normalised near -1 dBFS, so clips sit level with each other before the caller's volume.
  const auto [low, high] = std::minmax_element(clip->samples.begin(), clip->samples.end());
  const double peak = std::max(std::abs(double(*low)), std::abs(double(*high))) / 32768.0;
  EXPECT_GT(20.0 * std::log10(peak), -2.0);
  EXPECT_LT(20.0 * std::log10(peak), -0.5);

  // Faded to silence at both ends so that starting or cutting a clip never clicks.
  EXPECT_LE(std::abs(clip->samples.front()), 64);
  EXPECT_LE(std::abs(clip->samples.back()), 64);
}

INSTANTIATE_TEST_SUITE_P(AllSoundEffects, GeneratedSoundTest, testing::ValuesIn(kSoundNames),
                         [](const testing::TestParamInfo<std::string>& param_info) { return param_info.param; });

TEST(GeneratedSoundsTest, NoTwoClipsShareTheirSamples) {
  for (std::size_t a = 0; a < kSoundNames.size(); ++a) {
    for (std::size_t b = a + 1; b < kSoundNames.size(); ++b) {
      const std::optional<WavClip>& first = Clip(kSoundNames[a]);
      const std::optional<WavClip>& second = Clip(kSoundNames[b]);
      if (first && second) {
        EXPECT_FALSE(first->samples == second->samples)
            << kSoundNames[a] << " and " << kSoundNames[b] << " are the same";
      }
    }
  }
}

}  // namespace
