// The game's vibrations follow the player's switch: none while it is off (as a new installation
// has it), one traced rumble per moment while it is on, a thump for a hit stronger and longer than
// the tick of a jump or a pick-up.

#include "effects/vibration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_settings.h"
#include "engine/platform/trace.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

struct Felt {
  std::string cause;
  double strength;
  int ms;
};

std::vector<Felt> FeltWhile(bool vibrationOn) {
  if (vibrationOn) GameSettings::SetOn(GameSettings::kVibration, true);
  std::vector<Felt> felt;
  engine::Trace::SetObserver([&](const engine::Json& line) {
    if (line.value("event", "") == "vibrate")
      felt.push_back({line["cause"].get<std::string>(), line["strength"].get<double>(), line["ms"].get<int>()});
  });
  for (VibrationCause cause : {VibrationCause::Jump, VibrationCause::PickUp, VibrationCause::Hit}) Vibrate(cause);
  engine::Trace::SetObserver(nullptr);
  return felt;
}

TEST(Vibration, NothingUntilThePlayerSwitchesItOn) {
  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w;
  EXPECT_TRUE(FeltWhile(false).empty());
}

TEST(Vibration, EachMomentHasItsFeelAndAHitIsTheStrongest) {
  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w;
  const std::vector<Felt> felt = FeltWhile(true);
  ASSERT_EQ(felt.size(), 3u);
  EXPECT_EQ(felt[0].cause, "jump");
  EXPECT_EQ(felt[1].cause, "pickup");
  EXPECT_EQ(felt[2].cause, "hit");
  for (int i = 0; i < 2; ++i) {
    EXPECT_GT(felt[2].strength, felt[static_cast<size_t>(i)].strength);
    EXPECT_GT(felt[2].ms, felt[static_cast<size_t>(i)].ms);
    EXPECT_GT(felt[static_cast<size_t>(i)].ms, 0);
  }
}

}  // namespace
}  // namespace quillbox
