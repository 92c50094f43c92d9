// Every shipped level can be crossed: the built-in player plays each level alone, with the Hold
// presses of the level's passage script where it has one (tests/content/passage/level_NN.txt,
// written by tools/levels/find_holds.py), and must leave the level's screen without losing a life.
// A level changed in its source, or a player that judges differently, shows here as a death.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/content_support.h"
#include "data/level_data.h"
#include "engine/serialization/json.h"

namespace {

namespace fs = std::filesystem;
using content_support::Quoted;
using content_support::ReadFile;

// Read while the tests are registered: a broken level file leaves no level to play (the file's
// own tests say why) instead of ending the program before any test runs.
int LevelCount() {
  try {
    const std::string text = ReadFile(fs::path(QB_SOURCE_DIR) / "assets/MainGame/data.json");
    return static_cast<int>(quillbox::LevelDataFile::Parse(text, "MainGame/data.json").data.size());
  } catch (const std::exception&) {
    return 0;
  }
}

struct Outcome {
  bool crossed = false;
  std::string what;  // how the run ended, for the failure message
};

// The level is crossed once the camera has finished its second step (start screen -> the level ->
// the next screen), or the run is won, with no life lost before.
Outcome ReadTrace(const fs::path& trace) {
  std::istringstream lines(ReadFile(trace));
  std::string line;
  int steps = 0;
  int lives = -1;
  while (std::getline(lines, line)) {
    const engine::Json e = engine::Json::parse(line, nullptr, false);
    if (e.is_discarded()) continue;
    const std::string event = e.value("event", "");
    const int frame = e.value("frame", 0);
    if (event == "camera_step_done" && ++steps == 2) return {true, "crossed at frame " + std::to_string(frame)};
    if (event == "game_over" && e.value("winner", false)) return {true, "won at frame " + std::to_string(frame)};
    if (event == "lives") {
      const int value = e.value("value", 0);
      if (lives >= 0 && value < lives) return {false, "a life lost at frame " + std::to_string(frame)};
      lives = value;
    }
  }
  return {false, "the screen was not left (" + std::to_string(steps) + " camera steps)"};
}

class LevelPassage : public testing::TestWithParam<int> {};

TEST_P(LevelPassage, TheBuiltInPlayerCrossesTheLevel) {
  const int number = GetParam();
  const fs::path work = content_support::TempPath("passage");
  fs::create_directories(work);
  const fs::path level = work / "level.json";
  // The level alone, as the shipped file holds it.
  const quillbox::JsLevelData picked =
      quillbox::LevelDataFile::Parse(ReadFile(fs::path(QB_SOURCE_DIR) / "assets/MainGame/data.json"),
                                     "MainGame/data.json")
          .data.at(static_cast<size_t>(number - 1));
  std::ofstream(level, std::ios::binary) << quillbox::LevelDataFile::Write(quillbox::JsAllDataLevel({picked}));
  const bool boss = picked.typeBoss != quillbox::TypeBoss::Normal;

  fs::path script = fs::path(QB_SOURCE_DIR) / "tests/content/passage" /
                    ("level_" + std::string(number < 10 ? "0" : "") + std::to_string(number) + ".txt");
  if (!fs::exists(script)) {
    script = work / "none.txt";
    std::ofstream(script).flush();
  }
  const fs::path trace = work / "trace.jsonl";
  // The same run as the tool's: fixed step, seed 1, a fresh save; a boss fight gets a minute more.
  const std::string command =
      Quoted(QB_PROGRAM) + " --headless --scene MainGame --autoplay --seed 1 --fixed-dt 0.016666667 --seconds " +
      std::string(boss ? "120" : "14") + " --levels " + Quoted(level.string()) + " --data-dir " +
      Quoted((work / "save").string()) + " --input " + Quoted(script.string()) + " --trace " + Quoted(trace.string()) +
      " > " + Quoted((work / "log.txt").string()) + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(work / "log.txt");
  const Outcome outcome = ReadTrace(trace);
  EXPECT_TRUE(outcome.crossed) << "level " << number << ": " << outcome.what << " (script " << script.filename()
                               << "; tools/levels/find_holds.py finds Hold presses that cross it)";
  fs::remove_all(work);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelPassage);
INSTANTIATE_TEST_SUITE_P(Shipped, LevelPassage, testing::Range(1, LevelCount() + 1),
                         [](const testing::TestParamInfo<int>& info) { return "level_" + std::to_string(info.param); });

}  // namespace
