#pragma once
// The save file "data.bin" in the persistent data folder: the compact JSON text of a
// SaveGameData, read and written whole.
//
// Writing is atomic (temporary file, fsync, rename, fsync of the folder) and happens off the
// frame (BackgroundWriter): a crash at any moment leaves the old save or the new one. A file that
// cannot be read as a save is moved aside to "data.bin.corrupt-<file time>" (or ".unreadable-"
// when it could not even be opened or read: no permission, not a regular file, too large) and a
// new record is used; values out of range are repaired.

#include <string>

#include "data/save_game_data.h"

namespace quillbox {

struct DataWaponsAsset;

class SaveGameFile {
 public:
  static constexpr const char* FILE_NAME = "data.bin";

  enum class Outcome {
    Missing,  // no file: a new record
    Loaded,   // read (and repaired where needed)
    Damaged,  // unreadable: moved aside, a new record
  };
  struct LoadResult {
    Outcome outcome;
    SaveGameData record;
  };

  static std::string PathIn(const std::string& folder);
  // `version` is the version text of a new record; `weapons` (may be null) is the table the
  // weapon entries are checked against.
  static LoadResult Load(const std::string& folder, const std::string& version, const DataWaponsAsset* weapons);
  // Queues the write (BackgroundWriter). False (with an error logged) when the record could not
  // be written as text.
  static bool Write(const std::string& folder, const SaveGameData& record);
  static std::string ToText(const SaveGameData& record);

  // Brings every value into range, each change logged as a warning naming `source`:
  // a negative high score, energy, level or index (to 0), a spin time outside
  // JsonDateTime::kEarliest .. kLatest, enumeration numbers no value has, None or unknown special items, doubled
  // unlocks, weapons the table lacks or listed twice, damage levels past the weapon's ladder, a carried weapon that is
  // not owned, and a weapon list left empty (the wooden sword is given back).
  static void Repair(SaveGameData& record, const DataWaponsAsset* weapons, const std::string& source);
};

}  // namespace quillbox
