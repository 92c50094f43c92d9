// The level data file as the game reads it before every run (LevelDataFile::Parse, the streaming
// text reader): any text is read or refused with a FieldError, and what is read is written and
// read back to the same levels.

#include "data/level_data.h"
#include "fuzz_support.h"

QB_FUZZ_SET_UP_GAME

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using quillbox::JsAllDataLevel;
  using quillbox::LevelDataFile;
  const std::string text(fuzzing::AsText(data, size));
  JsAllDataLevel levels;
  try {
    levels = LevelDataFile::Parse(text, "fuzz/data.json");
  } catch (const engine::FieldError&) {
    return 0;
  }
  const std::string written = LevelDataFile::Write(levels);
  try {
    const JsAllDataLevel again = LevelDataFile::Parse(written, "fuzz/written.json");
    if (!(again == fuzzing::AsWritten(levels)))
      fuzzing::Fail("the written level file reads back to other levels",
                    fuzzing::FirstDifference(engine::ToJson(levels).dump(), engine::ToJson(again).dump()));
  } catch (const engine::FieldError& e) {
    fuzzing::Fail("the written level file does not read back", std::string(e.what()) + "\n" + written);
  }
  return 0;
}
