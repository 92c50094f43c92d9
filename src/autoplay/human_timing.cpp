#include "autoplay/human_timing.h"

#include <algorithm>
#include <array>

namespace quillbox {

namespace {
// Frames at 60 a second: 6 frames are a tenth of a second.
constexpr std::array<HumanProfile, 4> kProfiles{{
    // Watches closely: presses within 50 ms, holds within a frame, never misses.
    {.name = "steady", .jumpPointSpread = 0.15f, .lateMin = 0, .lateMax = 3, .holdOff = 1, .missShare = 0.0f},
    // Not quite paying attention: up to 100 ms late, holds off by 3 frames, one press in 30 lost.
    {.name = "sloppy", .jumpPointSpread = 0.4f, .lateMin = 0, .lateMax = 6, .holdOff = 3, .missShare = 0.03f},
    // Slow to react: every press 67-167 ms late, otherwise careful.
    {.name = "late", .jumpPointSpread = 0.2f, .lateMin = 4, .lateMax = 10, .holdOff = 2, .missShare = 0.01f},
    // A first-time player: anywhere up to 167 ms late, holds off by 4 frames, one press in 12 lost.
    {.name = "clumsy", .jumpPointSpread = 0.5f, .lateMin = 0, .lateMax = 10, .holdOff = 4, .missShare = 0.08f},
}};

// The run's seed and the profile's name stirred together: each profile its own numbers, and none
// of them the game's own sequence for the same seed.
std::uint64_t StreamSeed(std::uint64_t seed, std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a over the name
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  std::uint64_t z = seed + h + 0x9e3779b97f4a7c15ull;  // then one splitmix64 step
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// A press is held at least this long: a touch shorter than a frame does not register.
constexpr int kShortestHold = 1;
}  // namespace

std::span<const HumanProfile> HumanProfile::All() { return kProfiles; }

const HumanProfile* HumanProfile::Named(std::string_view name) {
  for (const HumanProfile& p : kProfiles)
    if (p.name == name) return &p;
  return nullptr;
}

HumanTiming::HumanTiming(const HumanProfile& profile, std::uint64_t seed)
    : profile_(profile), random_(StreamSeed(seed, profile.name)) {
  DrawJumpPoint();
}

// 24 random bits mapped to [0, 1], as the game's own numbers: the same on every standard library
// (the browser build's included), where the library's distributions are not.
float HumanTiming::Unit() { return static_cast<float>(random_() >> 40) / static_cast<float>((1u << 24) - 1); }

int HumanTiming::Between(int min, int max) {
  if (max <= min) return min;
  return min + static_cast<int>(random_() % static_cast<std::uint64_t>(max - min + 1));
}

void HumanTiming::DrawJumpPoint() { jumpPointOffset_ = profile_.jumpPointSpread * (2 * Unit() - 1); }

int HumanTiming::Mean(int frames) {
  // Every draw is made for every press, so a miss does not shift the numbers of the later ones.
  const bool missed = Unit() < profile_.missShare;
  const int late = Between(profile_.lateMin, profile_.lateMax);
  const int held = std::max(kShortestHold, frames + Between(-profile_.holdOff, profile_.holdOff));
  DrawJumpPoint();
  if (missed) return 0;
  if (late == 0) return held;
  lateLeft_ = late;
  lateHold_ = held;
  return 0;
}

int HumanTiming::Due() {
  if (lateLeft_ <= 0 || --lateLeft_ > 0) return 0;
  return lateHold_;
}

}  // namespace quillbox
