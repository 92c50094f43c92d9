// The save file as the game loads it at start (SaveGameFile::Load with the shipped weapon
// table): any file is loaded, repaired, or moved aside for a new record, never a crash. A loaded
// record is written and loaded again to the same record, with nothing left to repair.

#include "data/data_wapons_asset.h"
#include "data/save_game_file.h"
#include "engine/platform/resources.h"
#include "fuzz_support.h"

QB_FUZZ_SET_UP_GAME

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using quillbox::SaveGameFile;
  static const auto weapons = engine::Resources::Require<quillbox::DataWaponsAsset>("tables/DataWaponsAsset");
  const std::string& folder = fuzzing::ScratchFolder();
  fuzzing::ClearScratchFolder();
  fuzzing::WriteScratchFile(SaveGameFile::FILE_NAME, fuzzing::AsText(data, size));

  const SaveGameFile::LoadResult first = SaveGameFile::Load(folder, "fuzz", weapons.get());
  if (first.outcome == SaveGameFile::Outcome::Missing) fuzzing::Fail("a save file that is there was not found");
  if (first.outcome != SaveGameFile::Outcome::Loaded) return 0;

  if (!SaveGameFile::Write(folder, first.record)) fuzzing::Fail("a loaded record could not be written");
  const SaveGameFile::LoadResult again = SaveGameFile::Load(folder, "fuzz", weapons.get());
  if (again.outcome != SaveGameFile::Outcome::Loaded)
    fuzzing::Fail("the written save does not load", SaveGameFile::ToText(first.record));
  if (!(again.record == first.record))
    fuzzing::Fail("the written save loads to another record",
                  SaveGameFile::ToText(first.record) + "\n" + SaveGameFile::ToText(again.record));
  return 0;
}
