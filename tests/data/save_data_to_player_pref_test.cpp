// The preferences wrapper: setters reach the file at once, the high value is kept, and a
// damaged preferences file is moved aside instead of stopping the game.

#include "data/save_data_to_player_pref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/data_test_support.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/platform/preferences.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::Files;
using engine::PlayerPrefs;
using testing_data::ReadFile;
using testing_support::TempDataDir;

// Checks the wrapper from two sides: through its own getters, and by parsing the file on disk at
// the path built here. A live TempDataDir decides where the preferences go, so each test creates
// one before its first setter. PlayerPrefs holds values in memory, so a test that writes the file
// itself, or wants proof that a value came back from disk, calls PlayerPrefs::Reload first. Logged
// errors are read from a Debug::Capture that has to exist before the call that logs them.
std::string PrefsFile(const TempDataDir& dir) { return Files::Combine(dir.path(), PlayerPrefs::kFileName); }

TEST(SaveDataToPlayerPref, EverySetterWritesThePreferencesAtOnce) {
  TempDataDir dir;
  SaveDataToPlayerPref::SetInt("sound_on", 1);
  SaveDataToPlayerPref::SetFloat("volume", 0.5f);
  SaveDataToPlayerPref::SetString("name", "Quill");
  // No save call and no Reload comes before this read, so the three values can only have been
  // written by the setters themselves.
  const engine::Json stored = engine::ParseJson(ReadFile(PrefsFile(dir)), "prefs");
  EXPECT_EQ(stored.at("sound_on"), 1);
  EXPECT_EQ(stored.at("volume"), 0.5);
  EXPECT_EQ(stored.at("name"), "Quill");
  PlayerPrefs::Reload();
  EXPECT_TRUE(SaveDataToPlayerPref::HasKey("sound_on"));
  EXPECT_EQ(SaveDataToPlayerPref::GetFloat("volume"), 0.5f);
  EXPECT_EQ(SaveDataToPlayerPref::GetString("name"), "Quill");
  EXPECT_EQ(SaveDataToPlayerPref::GetInt("missing", 7), 7);
}

TEST(SaveDataToPlayerPref, SaveHighValueKeepsTheHigherValue) {
  TempDataDir dir;
  EXPECT_TRUE(SaveDataToPlayerPref::SaveHighValue("best", 40));
  EXPECT_FALSE(SaveDataToPlayerPref::SaveHighValue("best", 12));
  // The comparison is strict: 40 against a stored 40 is not a new high value and returns false.
  EXPECT_FALSE(SaveDataToPlayerPref::SaveHighValue("best", 40));
  EXPECT_EQ(SaveDataToPlayerPref::GetInt("best"), 40);
  EXPECT_TRUE(SaveDataToPlayerPref::SaveHighValue("best", 41));
  PlayerPrefs::Reload();
  EXPECT_EQ(SaveDataToPlayerPref::GetInt("best"), 41);
  // Nothing is stored under this key yet. Comparing with a default of 0 would refuse -5, so a
  // missing key has to count as lower than any value.
  EXPECT_TRUE(SaveDataToPlayerPref::SaveHighValue("low", -5)) << "a first value is stored whatever it is";
}

TEST(SaveDataToPlayerPref, ADamagedPreferencesFileIsMovedAsideAndFreshValuesUsed) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');  // past the stack
  // Unparsable text, valid JSON whose root is not an object, a number no double holds, a byte that
  // is not UTF-8, and extreme nesting must all end in the same recovery.
  for (const std::string& text :
       {std::string("{\"sound_on\": "), std::string("[1, 2]"), std::string("7"),
        std::string(R"({"IsFirst":1,"sound_on":1e400})"), std::string("{\"a\": \"\xfe\"}"), deep}) {
    SCOPED_TRACE(text.substr(0, 40));
    TempDataDir dir;
    testing_data::WriteFile(PrefsFile(dir), text);
    PlayerPrefs::Reload();
    // The capture starts after Reload and still has to see the error, so the file is read by the
    // first getter and not by Reload.
    engine::Debug::Capture capture;
    EXPECT_EQ(SaveDataToPlayerPref::GetInt("sound_on", 1), 1);
    const auto aside = testing_data::FilesStartingWith(dir.path(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(Files::Combine(dir.path(), aside[0])), text);
    EXPECT_TRUE(capture.ContainsError("Preferences could not be read"));
    SaveDataToPlayerPref::SetInt("sound_on", 0);
    EXPECT_EQ(engine::ParseJson(ReadFile(PrefsFile(dir)), "prefs").at("sound_on"), 0);
  }
}

TEST(SaveDataToPlayerPref, AValueOfTheWrongKindReadsAsTheDefault) {
  TempDataDir dir;
  testing_data::WriteFile(PrefsFile(dir), R"({"a": "text", "b": 5, "c": 1e300, "d": -1e300})");
  PlayerPrefs::Reload();
  EXPECT_EQ(SaveDataToPlayerPref::GetInt("a", 3), 3);
  EXPECT_EQ(SaveDataToPlayerPref::GetString("b", "x"), "x");
  EXPECT_EQ(SaveDataToPlayerPref::GetInt("b"), 5);
  // Converting 1e300 straight to int is undefined in C++, so the value has to be limited before
  // the cast.
  EXPECT_EQ(SaveDataToPlayerPref::GetInt("c"), std::numeric_limits<int>::max()) << "held at the int range";
  EXPECT_EQ(SaveDataToPlayerPref::GetInt("d"), std::numeric_limits<int>::min());
  EXPECT_EQ(SaveDataToPlayerPref::GetFloat("c"), std::numeric_limits<float>::max()) << "held at the float range";
  EXPECT_EQ(SaveDataToPlayerPref::GetFloat("d"), std::numeric_limits<float>::lowest());
}

TEST(SaveDataToPlayerPref, AValueTheFileCannotHoldIsRefusedAndLaterSavesGoOn) {
  TempDataDir dir;
  engine::Debug::Capture capture;
  // JSON has no way to write NaN or infinity, and the byte 0xfe never occurs in UTF-8, so these
  // three values are refused when set.
  SaveDataToPlayerPref::SetFloat("volume", std::nanf(""));
  SaveDataToPlayerPref::SetFloat("gain", std::numeric_limits<float>::infinity());
  SaveDataToPlayerPref::SetString("name", "\xfe");
  EXPECT_TRUE(capture.ContainsError("Preference volume not set"));
  EXPECT_TRUE(capture.ContainsError("Preference name not set"));
  SaveDataToPlayerPref::SetInt("sound_on", 1);
  const engine::Json stored = engine::ParseJson(ReadFile(PrefsFile(dir)), "prefs");
  // The whole object is compared, so a refused key must be absent and not stored as null.
  EXPECT_EQ(stored, engine::Json({{"sound_on", 1}})) << "the file still parses and holds what could be set";
}

}  // namespace
}  // namespace quillbox
