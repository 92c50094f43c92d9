// The level data file read through a Json tree (FromJson over ParseJson, the general reader the
// streaming one must agree with): any text is read or refused with a FieldError; what is read
// is written and read back to the same levels; and where the text names no key twice in one
// object, the streaming reader reads exactly the same levels, or refuses it too.

#include <optional>
#include <set>
#include <vector>

#include "data/level_data.h"
#include "engine/serialization/fields_text_reader.h"
#include "fuzz_support.h"

QB_FUZZ_SET_UP_GAME

namespace {

// A key given twice in one object means different things to a tree (the last wins) and to a
// stream (each one is read in turn); the file format leaves that open.
bool HasDoubledKey(const std::string& text) {
  std::vector<std::set<std::string>> open;
  bool doubled = false;
  using Event = engine::Json::parse_event_t;
  try {
    (void)engine::Json::parse(text, [&](int, Event event, engine::Json& parsed) {
      if (event == Event::object_start) open.emplace_back();
      if (event == Event::object_end && !open.empty()) open.pop_back();
      if (event == Event::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second) doubled = true;
      return true;
    });
  } catch (const engine::Json::exception&) {
  }
  return doubled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using quillbox::JsAllDataLevel;
  using quillbox::LevelDataFile;
  const std::string text(fuzzing::AsText(data, size));

  std::optional<JsAllDataLevel> tree;
  std::string treeError;
  try {
    tree = engine::FromJson<JsAllDataLevel>(engine::ParseJson(text, "fuzz/data.json"), "fuzz/data.json");
  } catch (const engine::FieldError& e) {
    treeError = e.what();
  }
  std::optional<JsAllDataLevel> streamed;
  std::string streamError;
  try {
    streamed = engine::FromJsonText<JsAllDataLevel>(text, "fuzz/data.json");
  } catch (const engine::FieldError& e) {
    streamError = e.what();
  }

  if (!HasDoubledKey(text)) {
    if (tree.has_value() != streamed.has_value())
      fuzzing::Fail("one reader refuses what the other reads",
                    "tree: " + (tree ? std::string("read") : treeError) +
                        "\nstream: " + (streamed ? std::string("read") : streamError));
    if (tree && !(*tree == *streamed))
      fuzzing::Fail("the two readers read different levels",
                    fuzzing::FirstDifference(engine::ToJson(*tree).dump(), engine::ToJson(*streamed).dump()));
  }
  if (!tree) return 0;

  const std::string written = LevelDataFile::Write(*tree);
  try {
    const auto again =
        engine::FromJson<JsAllDataLevel>(engine::ParseJson(written, "fuzz/written.json"), "fuzz/written.json");
    if (!(again == fuzzing::AsWritten(*tree)))
      fuzzing::Fail("the written levels read back to other levels",
                    fuzzing::FirstDifference(engine::ToJson(*tree).dump(), engine::ToJson(again).dump()));
  } catch (const engine::FieldError& e) {
    fuzzing::Fail("the written levels do not read back", std::string(e.what()) + "\n" + written);
  }
  return 0;
}
