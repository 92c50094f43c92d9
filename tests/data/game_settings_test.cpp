// The player's settings in the preferences: what an older or hand-edited file reads as, and that
// a change is stored on disk and traced once.

#include "data/game_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/background_writer.h"
#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::PlayerPrefs;

class GameSettingsTest : public ::testing::Test {
 protected:
  // A preference file as another version of the game (or a hand) left it.
  void WritePrefs(const std::string& json) {
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the reload reads it.
    std::ofstream(dir.path() + "/prefs.json") << json;
    PlayerPrefs::Reload();
  }
  testing_support::TempDataDir dir;
};

// None of the four stored keys is one of the settings asked for here, so each of them falls back
// to its own default: flash and shake on, vibration and left-handed off, both volumes 100.
TEST_F(GameSettingsTest, AFileFromBeforeTheSettingsReadsAsTheGameAlwaysPlayed) {
  WritePrefs(R"({"IsFirst": 1, "sound_on": 0, "music_on": 0, "COUNT_TO_SHOW_ADS": 2})");
  EXPECT_TRUE(GameSettings::IsOn(GameSettings::kFlash));
  EXPECT_TRUE(GameSettings::IsOn(GameSettings::kShake));
  EXPECT_FALSE(GameSettings::IsOn(GameSettings::kVibration));
  EXPECT_FALSE(GameSettings::IsOn(GameSettings::kLeftHanded));
  EXPECT_EQ(GameSettings::Percent(GameSettings::kMusicVolume), 100);
  EXPECT_EQ(GameSettings::Percent(GameSettings::kEffectsVolume), 100);
  EXPECT_EQ(PlayerPrefs::GetInt("sound_on", -1), 0) << "the old keys are read as they were";
}

TEST_F(GameSettingsTest, OddStoredValuesReadAsTheDefaultOrHeldToTheRange) {
  // A switch that is neither 0 nor 1 reads as its default, so 2 leaves shake on and -1 leaves
  // left-handed off. Percentages are clamped instead: 250 gives 100 and -40 gives 0.
  WritePrefs(R"({"flash_on": "no", "shake_on": 2, "vibration_on": 1, "left_handed": -1,
                 "music_volume": 250, "effects_volume": -40})");
  EXPECT_TRUE(GameSettings::IsOn(GameSettings::kFlash)) << "text is not a switch";
  EXPECT_TRUE(GameSettings::IsOn(GameSettings::kShake)) << "only 0 and 1 are";
  EXPECT_TRUE(GameSettings::IsOn(GameSettings::kVibration));
  EXPECT_FALSE(GameSettings::IsOn(GameSettings::kLeftHanded));
  EXPECT_EQ(GameSettings::Percent(GameSettings::kMusicVolume), 100);
  EXPECT_EQ(GameSettings::Percent(GameSettings::kEffectsVolume), 0);
}

TEST_F(GameSettingsTest, AChangeIsSavedToDiskAndTracedOnce) {
  std::vector<std::string> traced;
  // The observer writes to a local vector, so it is removed again before the test goes on.
  engine::Trace::SetObserver([&](const engine::Json& line) {
    if (line.value("event", "") == "setting")
      traced.push_back(line["name"].get<std::string>() + "=" + std::to_string(line["value"].get<int>()));
  });
  GameSettings::SetOn(GameSettings::kShake, false);
  GameSettings::SetOn(GameSettings::kShake, false);  // no change: nothing more
  GameSettings::SetOn(GameSettings::kLeftHanded, true);
  // 130 is held to 100. That equals the default, but nothing was stored under the key yet, so it
  // still counts as a change.
  GameSettings::SetPercent(GameSettings::kMusicVolume, 130);
  engine::Trace::SetObserver(nullptr);
  EXPECT_EQ(traced, (std::vector<std::string>{"shake_on=0", "left_handed=1", "music_volume=100"}));

  // Writes go through the background writer; without the flush, the reload could read the file as
  // it was before them.
  engine::BackgroundWriter::Flush();
  PlayerPrefs::Reload();
  EXPECT_FALSE(GameSettings::IsOn(GameSettings::kShake));
  EXPECT_TRUE(GameSettings::IsOn(GameSettings::kLeftHanded));
  EXPECT_EQ(PlayerPrefs::GetInt("music_volume", -1), 100) << "stored, though it is the default";
}

}  // namespace
}  // namespace quillbox
