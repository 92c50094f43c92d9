// A person's timing laid over the built-in player's presses: late within the profile's range,
// held within its margin, missed at about its share, and the same draws for the same seed.

#include "autoplay/human_timing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace quillbox {
namespace {

// What one meant press turned into: the frames after the meant one it landed (-1: missed) and
// how long it was held.
struct Landed {
  int late = -1;
  int held = 0;
  bool operator==(const Landed&) const = default;
};

Landed PressOnce(HumanTiming& timing, int frames) {
  if (const int now = timing.Mean(frames)) return {0, now};
  for (int late = 1; timing.Waiting(); ++late)
    if (const int held = timing.Due()) return {late, held};
  return {};
}

std::vector<Landed> Presses(const HumanProfile& profile, std::uint64_t seed, int count, int frames) {
  HumanTiming timing(profile, seed);
  std::vector<Landed> out;
  for (int i = 0; i < count; ++i) out.push_back(PressOnce(timing, frames));
  return out;
}

TEST(HumanTiming, EveryProfileStaysWithinItsLatenessHoldAndMissShare) {
  constexpr int kPresses = 4000;
  constexpr int kMeant = 10;
  for (const HumanProfile& profile : HumanProfile::All()) {
    SCOPED_TRACE(std::string(profile.name));
    int missed = 0;
    int earliest = 1000;
    int latest = -1;
    for (const Landed& p : Presses(profile, 7, kPresses, kMeant)) {
      if (p.late < 0) {
        ++missed;
        continue;
      }
      earliest = std::min(earliest, p.late);
      latest = std::max(latest, p.late);
      EXPECT_GE(p.held, kMeant - profile.holdOff);
      EXPECT_LE(p.held, kMeant + profile.holdOff);
    }
    // Both ends of the range are drawn, nothing outside it.
    EXPECT_EQ(earliest, profile.lateMin);
    EXPECT_EQ(latest, profile.lateMax);
    EXPECT_NEAR(static_cast<double>(missed) / kPresses, profile.missShare, 0.015);
  }
}

TEST(HumanTiming, TheSameSeedDrawsTheSameAndEachProfileAndSeedItsOwn) {
  const HumanProfile& late = *HumanProfile::Named("late");
  const HumanProfile& clumsy = *HumanProfile::Named("clumsy");
  EXPECT_EQ(Presses(late, 3, 200, 16), Presses(late, 3, 200, 16));
  EXPECT_NE(Presses(late, 3, 200, 16), Presses(late, 4, 200, 16));
  // Two profiles of the same lateness range on one seed still draw apart.
  HumanProfile twin = clumsy;
  twin.name = "sloppy";
  EXPECT_NE(Presses(clumsy, 3, 200, 16), Presses(twin, 3, 200, 16));
}

TEST(HumanTiming, AJumpPointIsDrawnPerPressWithinTheSpread) {
  const HumanProfile& profile = *HumanProfile::Named("clumsy");
  HumanTiming timing(profile, 11);
  std::vector<float> points;
  for (int i = 0; i < 300; ++i) {
    const float at = timing.JumpPoint(1.5f);
    EXPECT_EQ(timing.JumpPoint(1.5f), at) << "it holds until the next press";
    EXPECT_LE(std::abs(at - 1.5f), profile.jumpPointSpread + 1e-6f);
    points.push_back(at);
    PressOnce(timing, 10);
  }
  const auto [low, high] = std::minmax_element(points.begin(), points.end());
  EXPECT_LT(*low, 1.5f - profile.jumpPointSpread / 2);
  EXPECT_GT(*high, 1.5f + profile.jumpPointSpread / 2);
}

TEST(HumanTiming, ACancelledLatePressNeverLands) {
  HumanProfile always{.name = "test", .lateMin = 5, .lateMax = 5};
  HumanTiming timing(always, 1);
  EXPECT_EQ(timing.Mean(10), 0);
  EXPECT_TRUE(timing.Waiting());
  timing.Cancel();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(timing.Due(), 0);
  // The next one lands after exactly its lateness.
  EXPECT_EQ(PressOnce(timing, 10), (Landed{5, 10}));
}

TEST(HumanTiming, ProfilesAreFoundByNameAndTheBotIsNoneOfThem) {
  for (const char* name : {"steady", "sloppy", "late", "clumsy"}) {
    ASSERT_NE(HumanProfile::Named(name), nullptr) << name;
    EXPECT_EQ(HumanProfile::Named(name)->name, name);
  }
  EXPECT_EQ(HumanProfile::Named("bot"), nullptr);
  EXPECT_EQ(HumanProfile::Named("Late"), nullptr);
}

}  // namespace
}  // namespace quillbox
