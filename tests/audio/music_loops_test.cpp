// The music loops as the build makes them: a minute or more each, small enough to download, read
// by the game's clip loader at the length SDL decodes, quiet enough to sit under the effects,
// joined without a seam, and made of sections rather than one phrase over and over.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace {

const std::filesystem::path kSoundsDir = std::filesystem::path(QB_ASSETS_DIR) / "sounds";

struct Decoded {
  int rate = 0;
  std::vector<std::int16_t> samples;
};

Decoded Decode(const std::filesystem::path& file) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  Decoded out;
  if (!SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &bytes)) return out;
  if (spec.format == AUDIO_S16SYS && spec.channels == 1) {
    const auto* s = reinterpret_cast<const std::int16_t*>(buffer);
    out.samples.assign(s, s + bytes / 2);
    out.rate = spec.freq;
  }
  SDL_FreeWAV(buffer);
  return out;
}

// How alike two stretches are: 1 for the same samples, near 0 for unrelated ones.
double Likeness(const std::int16_t* a, const std::int16_t* b, std::size_t n) {
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += double(a[i]) * b[i];
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 1.0;
}

class MusicLoopTest : public testing::TestWithParam<std::string> {};

TEST_P(MusicLoopTest, IsALongVariedSeamlessLoop) {
  const std::filesystem::path file = kSoundsDir / (GetParam() + ".wav");
  const Decoded music = Decode(file);
  ASSERT_GT(music.rate, 0) << file << " does not decode to mono samples: " << SDL_GetError();
  const double seconds = double(music.samples.size()) / music.rate;
  EXPECT_GE(seconds, 60.0);
  EXPECT_LE(seconds, 120.0);
  // About 11 KB a second: a minute of music stays under a megabyte of the download.
  EXPECT_LT(std::filesystem::file_size(file), std::uintmax_t(seconds * 12000)) << "the loop is too big for the web";

  // The game reads the length from the header alone; it must be what the device will play.
  const auto clip = engine::AudioClip::FromWavFile(GetParam(), file.string());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), static_cast<long long>(music.samples.size()));
  EXPECT_EQ(clip->frequency(), music.rate);

  // Under the effects: peaking near -9 dBFS, and never clipped.
  const auto [low, high] = std::minmax_element(music.samples.begin(), music.samples.end());
  const double peak = std::max(-double(*low), double(*high)) / 32768.0;
  EXPECT_LT(20 * std::log10(peak), -6.0);
  EXPECT_GT(20 * std::log10(peak), -12.0);

  // The seam: from the last sample to the first is no bigger a step than the loop takes anyway.
  int widest = 0;
  for (std::size_t i = 1; i < music.samples.size(); ++i)
    widest = std::max(widest, std::abs(int(music.samples[i]) - int(music.samples[i - 1])));
  EXPECT_LE(std::abs(int(music.samples.front()) - int(music.samples.back())), widest / 2);

  // Sixteen stretches of it: at least six sound unlike every one before them.
  constexpr std::size_t kParts = 16;
  const std::size_t part = music.samples.size() / kParts;
  int distinct = 0;
  for (std::size_t p = 0; p < kParts; ++p) {
    bool fresh = true;
    for (std::size_t q = 0; q < p && fresh; ++q)
      fresh = Likeness(&music.samples[p * part], &music.samples[q * part], part) < 0.9;
    distinct += fresh;
  }
  EXPECT_GE(distinct, 6) << "the loop repeats itself";
}

INSTANTIATE_TEST_SUITE_P(AllMusic, MusicLoopTest,
                         testing::Values("music_map1", "music_map2", "music_map3", "music_boss"),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
