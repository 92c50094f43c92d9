/*
 * Turns the player's record into JSON text, hands it to a background writer, and on loading reads
 * it back, mending what can be mended. Loading goes from raw text to parsed JSON to a record, then
 * through Repair, and last through a check of the spin time against the clock. Single bad values
 * are replaced or dropped with a logged warning, so the rest of the progress survives. Text that
 * cannot be read as a record at all is moved aside and a new record takes its place. The weapon
 * table is optional throughout: without it, weapons are checked against their enumerations alone.
 */
#include "data/save_game_file.h"

#include <algorithm>
#include <limits>

#include "data/content_check.h"
#include "data/data_wapons_asset.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/platform/background_writer.h"

namespace quillbox {

using engine::Debug;
using engine::Files;

std::string SaveGameFile::PathIn(const std::string& folder) { return Files::Combine(folder, FILE_NAME); }

std::string SaveGameFile::ToText(const SaveGameData& record) {
  return engine::WriteJsonText(engine::ToJson(record), FILE_NAME);
}

// The text is made in full before the writer is called, so a record that cannot be written as JSON
// leaves the earlier save untouched. Past that point the result is whatever the writer reports.
bool SaveGameFile::Write(const std::string& folder, const SaveGameData& record) {
  std::string text;
  try {
    text = ToText(record);
  } catch (const engine::FieldError& e) {
    Debug::LogError(std::string("Save game not written, the old file stays: ") + e.what());
    return false;
  }
  return engine::BackgroundWriter::Write(PathIn(folder), std::move(text));
}

SaveGameFile::LoadResult SaveGameFile::Load(const std::string& folder, const std::string& version,
                                            const DataWaponsAsset* weapons) {
  const std::string path = PathIn(folder);
  // A save still on its way to the disk is the one to read.
  engine::OutsideRead file;
  // Waiting is asked by path, so Write and Load must both build it with PathIn or a pending save
  // would be overlooked.
  if (auto waiting = engine::BackgroundWriter::Waiting(path))
    file = {engine::OutsideRead::Status::Read, std::move(*waiting), {}};
  else
    file = Files::ReadOutside(path, Files::kSaveLimit);
  // A missing file is an ordinary first start: it leaves before the try block, so nothing is
  // logged as an error or moved aside.
  if (file.status == engine::OutsideRead::Status::Missing) return {Outcome::Missing, SaveGameData(version)};
  const bool unreadable = file.status == engine::OutsideRead::Status::Refused;
  try {
    SaveGameData record = engine::ReadOutsideText(path, [&] {
      // Thrown in here, a refused file takes the same way out as malformed text: the catch below,
      // which tells the two apart only by the suffix of the kept file.
      if (unreadable) throw engine::FieldError(file.message);
      const engine::Json json = engine::ParseJson(file.text, path);
      if (!json.is_object()) throw engine::FieldError(path + ": expected an object");
      // A number past its field's type is held to it (and repaired below): the rest of the
      // progress is kept.
      SaveGameData read;
      engine::ReadContext ctx(path);
      ctx.holdOutOfRange = [&path](const std::string& field, const std::string& what) {
        Debug::LogWarning("Save game " + path + ": " + field + ": " + what);
      };
      engine::ReadFields(json, read, ctx);
      return read;
    });
    // Repair comes before the clock check, so the spin time is already within its fixed bounds
    // when it is compared with now.
    Repair(record, weapons, path);
    // The clock was set back since the last spin: the spin counts as now, so the wheel waits a
    // day from here, not a day from a moment that may be years away.
    const JsonDateTime now = JsonDateTime::FromUtc(engine::Clock::UtcNow());
    if (record.timeSpinDailyReward.value > now.value) {
      Debug::LogWarning("Save game " + path + ": timeSpinDailyReward.value: " +
                        std::to_string(record.timeSpinDailyReward.value) + " is in the future, taken as now");
      record.timeSpinDailyReward = now;
    }
    return {Outcome::Loaded, std::move(record)};
  } catch (const engine::FieldError& e) {
    // Keep the damaged file for the player (and for us) instead of overwriting it later.
    const std::string aside = path + (unreadable ? ".unreadable-" : ".corrupt-") +
                              std::to_string(engine::Clock::ToFileTimeUtc(engine::Clock::UtcNow()));
    // Moved before returning, so that the caller's next save to this path does not replace the
    // damaged file. The file time in the name keeps files set aside at different moments apart.
    const bool moved = Files::Move(path, aside);
    Debug::LogError(std::string("Save game could not be read, a new one is used (") +
                    (moved ? "the old file is kept as " + aside : "the old file could not be moved aside") +
                    "): " + e.what());
    return {Outcome::Damaged, SaveGameData(version)};
  }
}

namespace {

class Repairer {
 public:
  Repairer(const DataWaponsAsset* weapons, const std::string& source) : weapons_(weapons), source_(source) {}

  void Warn(const std::string& field, const std::string& what) const {
    Debug::LogWarning("Save game " + source_ + ": " + field + ": " + what);
  }

  // The value and both bounds must have the same type, or T cannot be deduced. An Energy of -5
  // with bounds from 0 up becomes 0; a value already in range is left without a warning.
  template <class T>
  void Number(T& value, const char* field, T low, T high) const {
    const T fixed = std::clamp(value, low, high);
    if (fixed == value) return;
    Warn(field, std::to_string(value) + " is outside " + std::to_string(low) + " .. " + std::to_string(high) +
                    ", repaired to " + std::to_string(fixed));
    value = fixed;
  }

  // An undefined negative value becomes the first map and any other undefined value the last, so a
  // number past the end keeps the player as far on as the maps allow.
  void Map(TypeMap& map, const char* field) const {
    if (IsDefined(map)) return;
    const auto all = AllValues<TypeMap>();
    const TypeMap fixed = static_cast<std::int32_t>(map) < 0 ? all.front() : all.back();
    Warn(field, EnumText(map) + " is not a map, repaired to " + EnumText(fixed));
    map = fixed;
  }

  // Keeps the first of each repeated item and the order of the rest. Warnings give the index in
  // the list as stored, not in the shortened one.
  void SpecialItems(std::vector<TypeSpecialItem>& list, const std::string& field, bool eachOnce) const {
    std::vector<TypeSpecialItem> kept;
    for (size_t i = 0; i < list.size(); ++i) {
      const TypeSpecialItem item = list[i];
      const std::string at = field + "[" + std::to_string(i) + "]";
      if (!IsDefined(item) || item == TypeSpecialItem::None) {
        Warn(at, EnumText(item) + " is not a special item, dropped");
      } else if (eachOnce && std::find(kept.begin(), kept.end(), item) != kept.end()) {
        Warn(at, EnumText(item) + " is listed twice, dropped");
      } else {
        kept.push_back(item);
      }
    }
    list = std::move(kept);
  }

  bool Known(TypeWapons type) const {
    if (!IsDefined(type)) return false;
    // Without a table, every defined weapon counts as known.
    if (!weapons_) return true;
    const auto& all = weapons_->listDataWapons;
    return std::any_of(all.begin(), all.end(), [type](const DataOneWapons& w) { return w.typeWapons == type; });
  }

  // Into 0 .. the top of the weapon's ladder (Dame_5 without a table).
  void Level(TypeDameUpgrade& level, TypeWapons weapon, const std::string& field) const {
    auto top = AllValues<TypeDameUpgrade>().back();
    // The level serves as an index into the weapon's ladder: with four entries the top is 3, so a
    // stored 5 becomes 3 and a stored -2 becomes Dame_0.
    if (weapons_ && Known(weapon))
      top = static_cast<TypeDameUpgrade>(weapons_->GetWapons(weapon).currenDame.listDameUpgrade.size() - 1);
    TypeDameUpgrade fixed = level;
    if (static_cast<std::int32_t>(level) < 0) fixed = TypeDameUpgrade::Dame_0;
    if (level > top) fixed = top;
    if (fixed == level) return;
    Warn(field,
         EnumText(level) + " is past the damage ladder of " + EnumText(weapon) + ", repaired to " + EnumText(fixed));
    level = fixed;
  }

  // The order matters: entries are filtered first, then an empty list gets its sword, and only
  // then is the carried weapon looked up, since its fallback takes the front of the list.
  void Weapons(DataPlayer& player) const {
    std::vector<DataWaponsUnlock> kept;
    for (size_t i = 0; i < player.listWaponUnlock.size(); ++i) {
      // A copy, so the level repaired below reaches the player only through the kept list.
      DataWaponsUnlock entry = player.listWaponUnlock[i];
      const std::string at = "player.listWaponUnlock[" + std::to_string(i) + "]";
      if (!Known(entry.typeWapons)) {
        Warn(at + ".typeWapons", EnumText(entry.typeWapons) + " is not in the weapon table, entry dropped");
        continue;
      }
      const auto same = [&](const DataWaponsUnlock& e) { return e.typeWapons == entry.typeWapons; };
      if (std::any_of(kept.begin(), kept.end(), same)) {
        Warn(at + ".typeWapons", EnumText(entry.typeWapons) + " is listed twice, entry dropped");
        continue;
      }
      Level(entry.currentTypeDameUpdate, entry.typeWapons, at + ".currentTypeDameUpdate");
      kept.push_back(entry);
    }
    player.listWaponUnlock = std::move(kept);
    if (player.listWaponUnlock.empty()) {
      Warn("player.listWaponUnlock", "no weapon left, the wooden sword is given back");
      player.AddDataWaponsUnlock(TypeWapons::SWORD_WOOD, TypeDameUpgrade::Dame_0);
    }
    if (!player.GetDataUnlock(player.currentWapon)) {
      const DataWaponsUnlock& first = player.listWaponUnlock.front();
      Warn("player.currentWapon",
           EnumText(player.currentWapon) + " is not an owned weapon, repaired to " + EnumText(first.typeWapons));
      player.currentWapon = first.typeWapons;
      player.currentTypeDameUpgrade = first.currentTypeDameUpdate;
    }
    // The carried level is stored apart from the owned entry's level, so it needs its own check,
    // made against the weapon settled on above.
    Level(player.currentTypeDameUpgrade, player.currentWapon, "player.currentTypeDameUpgrade");
  }

 private:
  const DataWaponsAsset* weapons_;
  // Held by reference: the string given to the constructor must outlive the repairer.
  const std::string& source_;
};

}  // namespace

void SaveGameFile::Repair(SaveGameData& record, const DataWaponsAsset* weapons, const std::string& source) {
  const Repairer fix(weapons, source);
  // The upper bound is the type's own maximum, so for these counters only negative values are
  // changed.
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  fix.Number(record.HighScore, "HighScore", 0, kTop);
  fix.Number(record.Energy, "Energy", 0, kTop);
  fix.Number(record.maxCurrentLevel, "maxCurrentLevel", 0, kTop);
  fix.Number(record.player.indexhair, "player.indexhair", 0, kTop);
  fix.Number(record.player.indexSheild, "player.indexSheild", 0, kTop);
  fix.Number(record.timeSpinDailyReward.value, "timeSpinDailyReward.value", JsonDateTime::kEarliest,
             JsonDateTime::kLatest);
  fix.Map(record.currentMap, "currentMap");
  fix.Map(record.maxMapUnlock, "maxMapUnlock");
  fix.SpecialItems(record.ListSpecialItemDataUnlock, "ListSpecialItemDataUnlock", true);
  // Repeats are kept in this list, unlike in the unlocked one.
  fix.SpecialItems(record.ListSpecialItemPlayerUse, "ListSpecialItemPlayerUse", false);
  fix.Weapons(record.player);
}

}  // namespace quillbox
