// A content table as the game loads it (its AssetLoader: read, check, and the table's own
// step after reading), built once per table type (QB_FUZZ_TABLE names it). Any file is loaded
// or refused with a FieldError, never a crash; a loaded table is written and loaded again to
// the same fields.

#include "data/data_boss_asset.h"
#include "data/data_special_item.h"
#include "data/data_templates_object.h"
#include "data/data_wapons_asset.h"
#include "fuzz_support.h"

QB_FUZZ_SET_UP_GAME

namespace {
using Table = quillbox::QB_FUZZ_TABLE;
#define QB_FUZZ_TEXT(x) #x
#define QB_FUZZ_NAME(x) QB_FUZZ_TEXT(x)
const std::string kName = std::string("tables/") + QB_FUZZ_NAME(QB_FUZZ_TABLE);

std::shared_ptr<Table> Load(std::string_view text) {
  return engine::AssetLoader<Table>::Load(kName, fuzzing::WriteScratchFile("table.json", text));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::shared_ptr<Table> table;
  try {
    table = Load(fuzzing::AsText(data, size));
  } catch (const engine::FieldError&) {
    return 0;
  }
  if (!table) fuzzing::Fail("a table file that is there was not found");

  const std::string written = engine::ToJson(*table).dump();
  std::shared_ptr<Table> again;
  try {
    again = Load(written);
  } catch (const engine::FieldError& e) {
    fuzzing::Fail("the written table does not load", std::string(e.what()) + "\n" + written);
  }
  const std::string rewritten = engine::ToJson(*again).dump();
  if (rewritten != written) fuzzing::Fail("the written table loads to other fields", written + "\n" + rewritten);
  return 0;
}
