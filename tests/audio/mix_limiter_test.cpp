// The mixer's last stage: quiet mixes pass with only the headroom taken off, nothing ever leaves
// it at or past its ceiling, and after a peak it gives the level back.
#include "engine/audio/mix_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using engine::MixLimiter;

// The tests size their buffers in frames from this rate: kRate / 10 is 4800 frames, a tenth of a
// second.
constexpr int kRate = 48000;

// The result is interleaved stereo with the same value left and right, so it holds twice `frames`
// floats, and callers pass size() / 2 to Process, which counts frames.
std::vector<float> Sine(float amplitude, float hz, int frames) {
  std::vector<float> out;
  for (int f = 0; f < frames; ++f) {
    const float v = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(f) / kRate);
    out.insert(out.end(), {v, v});
  }
  return out;
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(MixLimiterTest, AQuietMixLosesOnlyTheHeadroom) {
  std::vector<float> mix = Sine(0.5f, 440, kRate / 10);
  const std::vector<float> dry = mix;
  MixLimiter limiter(kRate, 2);
  limiter.Process(mix.data(), mix.size() / 2);
  EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
  for (size_t i = 0; i < mix.size(); ++i) ASSERT_FLOAT_EQ(mix[i], dry[i] * MixLimiter::HeadroomGain()) << i;
  // Turns the linear gain back into decibels, which ties HeadroomGain() to kHeadroomDb; the loop
  // above alone would accept any gain.
  EXPECT_NEAR(20 * std::log10(MixLimiter::HeadroomGain()), MixLimiter::kHeadroomDb, 1e-4);
}

TEST(MixLimiterTest, NothingReachesTheCeiling) {
  struct Case {
    const char* name;
    std::vector<float> mix;
  };
  // These are 1000 stereo frames: indices 100 and 101 are the left and right of frame 50, and 1501
  // is the right of frame 750 alone.
  std::vector<float> impulses(2000, 0.0f);
  impulses[100] = 3.0f;
  impulses[101] = -2.5f;
  impulses[1501] = 40.0f;
  std::vector<float> stacked = Sine(1.2f, 300, 4800);
  const std::vector<float> high = Sine(0.9f, 2500, 4800);
  for (size_t i = 0; i < stacked.size(); ++i) stacked[i] += high[i];
  // The first mix can reach 1.2 + 0.9 = 2.1. The last is scaled so that, with the headroom off, it
  // peaks about 1% over the ceiling, the smallest overshoot tried.
  const Case cases[] = {
      {"two effects over music, well past full scale", stacked},
      {"a lone sample far over", impulses},
      {"just over the ceiling once the headroom is off",
       Sine(MixLimiter::kCeiling / MixLimiter::HeadroomGain() * 1.01f, 97, 4800)},
  };
  for (const Case& c : cases) {
    std::vector<float> mix = c.mix;
    // The gain carries over between calls, so each case needs its own limiter.
    MixLimiter limiter(kRate, 2);
    limiter.Process(mix.data(), mix.size() / 2);
    EXPECT_LE(Peak(mix), MixLimiter::kCeiling) << c.name;
    EXPECT_LT(limiter.gain(), 1.0f) << c.name << ": the limiter never acted";
  }
}

TEST(MixLimiterTest, ItLetsGoAfterAPeak) {
  MixLimiter limiter(kRate, 2);
  std::vector<float> burst = Sine(3.0f, 200, kRate / 20);
  limiter.Process(burst.data(), burst.size() / 2);
  const float during = limiter.gain();
  EXPECT_LT(during, 0.5f);
  // At 0.3 the signal needs no limiting, so the gain can only recover. If the burst left it at
  // 0.4, one release time gives 1 - 0.6 * 0.368, about 0.78.
  std::vector<float> after = Sine(0.3f, 200, static_cast<int>(kRate * MixLimiter::kReleaseSeconds));
  limiter.Process(after.data(), after.size() / 2);
  // One release time brings back about two thirds of what it took.
  EXPECT_NEAR(limiter.gain(), 1 - (1 - during) * std::exp(-1.0f), 0.02f);
  // With these eight, nine release times have passed, and exp(-9) leaves about 0.0001 of the
  // reduction.
  std::vector<float> later = Sine(0.3f, 200, static_cast<int>(kRate * MixLimiter::kReleaseSeconds * 8));
  limiter.Process(later.data(), later.size() / 2);
  EXPECT_GT(limiter.gain(), 0.999f);
}

TEST(MixLimiterTest, ABrokenSampleIsSilencedNotPassedOn) {
  // The NaN is the left sample of the second frame. Its healthy right neighbour, 0.2, is silenced
  // with it, and the frame after must pass at full gain, which shows that the NaN did not stick in
  // the limiter's state.
  std::vector<float> mix = {0.1f, 0.1f, std::numeric_limits<float>::quiet_NaN(), 0.2f, 0.1f, 0.1f};
  MixLimiter limiter(kRate, 2);
  limiter.Process(mix.data(), 3);
  EXPECT_EQ(mix[2], 0.0f);
  EXPECT_EQ(mix[3], 0.0f);
  EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
  EXPECT_FLOAT_EQ(mix[4], 0.1f * MixLimiter::HeadroomGain());
}

}  // namespace
