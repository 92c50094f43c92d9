// The pick-up streaks: quick pick-ups of one kind climb their scale a step at a time, stay on its
// top, and start again after a pause, each kind on its own.
#include "audio/event_sounds.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quillbox {
namespace {

// One run of pick-ups fed in order to NextPickUp, and the clip names expected back, one for each
// pick-up.
struct StreakCase {
  const char* name;
  std::vector<std::pair<PickUpKind, float>> pickUps;  // kind, real time
  std::vector<std::string> clips;
};

TEST(EventSoundsTest, PickUpsClimbTheirScaleWhileTheyComeQuickly) {
  // Taken from the code under test, so the edge cases follow the constant. The gap itself still
  // counts as quick: a pick-up exactly one gap later climbs, while one 0.01 s beyond it starts
  // again at the first clip.
  const float gap = EventSounds::STREAK_GAP;
  const StreakCase cases[] = {
      {"one after another",
       {{PickUpKind::Star, 1}, {PickUpKind::Star, 1.3f}, {PickUpKind::Star, 1.6f}},
       {"PickStar1", "PickStar2", "PickStar3"}},
      {"a pause starts again",
       {{PickUpKind::Star, 1}, {PickUpKind::Star, 1.2f}, {PickUpKind::Star, 1.2f + gap + 0.01f}},
       {"PickStar1", "PickStar2", "PickStar1"}},
      {"just within the gap", {{PickUpKind::Star, 1}, {PickUpKind::Star, 1 + gap}}, {"PickStar1", "PickStar2"}},
      {"the top holds",
       {{PickUpKind::Heart, 0},
        {PickUpKind::Heart, 0.1f},
        {PickUpKind::Heart, 0.2f},
        {PickUpKind::Heart, 0.3f},
        {PickUpKind::Heart, 0.4f},
        {PickUpKind::Heart, 0.5f}},
       {"PickHeart1", "PickHeart2", "PickHeart3", "PickHeart4", "PickHeart4", "PickHeart4"}},
      {"kinds climb apart",
       {{PickUpKind::Star, 1},
        {PickUpKind::Energy, 1.1f},
        {PickUpKind::Star, 1.2f},
        {PickUpKind::Energy, 1.3f},
        {PickUpKind::Heart, 1.4f}},
       {"PickStar1", "PickEnergy1", "PickStar2", "PickEnergy2", "PickHeart1"}},
      {"time that went back (a new game) starts again",
       {{PickUpKind::Energy, 5}, {PickUpKind::Energy, 5.2f}, {PickUpKind::Energy, 0.1f}},
       {"PickEnergy1", "PickEnergy2", "PickEnergy1"}},
  };
  for (const StreakCase& c : cases) {
    // The streaks are static and outlive a case, so without the reset a case could begin partway
    // up the scale. The reset after the loop does the same for later tests.
    EventSounds::ResetStreaks();
    std::vector<std::string> got;
    for (const auto& [kind, at] : c.pickUps) got.emplace_back(ToName(EventSounds::NextPickUp(kind, at)));
    EXPECT_EQ(got, c.clips) << c.name;
  }
  EventSounds::ResetStreaks();
}

TEST(EventSoundsTest, ALongStarRowReachesTheOctave) {
  EventSounds::ResetStreaks();
  // A start value outside the star scale, so the check below cannot pass unless the loop sets it.
  SoundEffectId last = SoundEffectId::blade;
  // Twenty pick-ups 0.25 s apart: the first eight climb to PickStar8 and the other twelve stay
  // there. This holds only while 0.25 s lies within STREAK_GAP; with a shorter gap each pick-up
  // would restart the scale.
  for (int i = 0; i < 20; ++i) last = EventSounds::NextPickUp(PickUpKind::Star, 0.25f * static_cast<float>(i));
  EXPECT_EQ(last, SoundEffectId::PickStar8);
  EventSounds::ResetStreaks();
}

}  // namespace
}  // namespace quillbox
