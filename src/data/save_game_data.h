#pragma once
// The player's progress, kept in memory by DataManager and stored whole as JSON text in
// "data.bin": high score, energy, weapons, special items, the last daily spin and the progress
// through maps and levels. Fields are written in declaration order.

#include <cstdint>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "engine/base/clock.h"
#include "engine/serialization/fields.h"

namespace quillbox {

// A date and time as a Windows file time: 100-nanosecond ticks since 1601-01-01 00:00 UTC.
struct JsonDateTime {
  std::int64_t value = 0;

  // 1970-01-01 00:00 UTC, the spin time of a new save.
  static constexpr std::int64_t kUnixEpoch = 116444736000000000LL;
  // The spin times a save may hold: from 1970 to 2200-01-01, well inside what the clock's
  // arithmetic holds (a time past ~2262 overflows it).
  static constexpr std::int64_t kEarliest = kUnixEpoch;
  static constexpr std::int64_t kLatest = 189025920000000000LL;

  static JsonDateTime FromUtc(engine::Instant utc) { return {engine::Clock::ToFileTimeUtc(utc)}; }
  engine::Instant ToUtc() const { return engine::Clock::FromFileTimeUtc(value); }

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, value);
  }
  bool operator==(const JsonDateTime&) const = default;
};

// One unlocked weapon and its damage level.
struct DataWaponsUnlock {
  TypeWapons typeWapons = TypeWapons::SWORD_WOOD;
  TypeDameUpgrade currentTypeDameUpdate = TypeDameUpgrade::Dame_0;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, typeWapons);
    QB_FIELD(v, currentTypeDameUpdate);
  }
  bool operator==(const DataWaponsUnlock&) const = default;
};

// The player's weapons: at most one entry per weapon, and the one carried.
struct DataPlayer {
  std::string name;  // never set
  TypeWapons currentWapon = TypeWapons::SWORD_WOOD;
  TypeDameUpgrade currentTypeDameUpgrade = TypeDameUpgrade::Dame_0;
  std::vector<DataWaponsUnlock> listWaponUnlock;
  std::int32_t indexhair = 0;    // never set
  std::int32_t indexSheild = 0;  // never set

  // Unlocks a weapon not yet owned and makes it the carried one; nothing for an owned one.
  void AddDataWaponsUnlock(TypeWapons type, TypeDameUpgrade level);
  // Sets an owned weapon's level (the entry keeps its place) and carries it; nothing when the
  // weapon is not owned.
  void UpdateDataWaponUnlock(TypeWapons type, TypeDameUpgrade level);
  // The owned entry of a weapon, or null.
  const DataWaponsUnlock* GetDataUnlock(TypeWapons type) const;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, name);
    QB_FIELD(v, currentWapon);
    QB_FIELD(v, currentTypeDameUpgrade);
    QB_FIELD(v, listWaponUnlock);
    QB_FIELD(v, indexhair);
    QB_FIELD(v, indexSheild);
  }
  bool operator==(const DataPlayer&) const = default;
};

struct SaveGameData {
  std::string version;  // the game's version when the record was first made; only written
  std::int32_t HighScore = 0;
  std::int32_t Energy = 0;
  DataPlayer player;
  std::vector<TypeSpecialItem> ListSpecialItemDataUnlock;  // in order of unlocking, each once
  std::vector<TypeSpecialItem> ListSpecialItemPlayerUse;   // chosen for the coming runs
  JsonDateTime timeSpinDailyReward{JsonDateTime::kUnixEpoch};
  std::int32_t maxCurrentLevel = 0;
  TypeMap currentMap = TypeMap::Map_1;
  TypeMap maxMapUnlock = TypeMap::Map_1;

  // A new save: nothing scored or unlocked but the wooden sword, carried at Dame_0. A record read
  // from a file starts from this too, so a file without a player record gets that new player.
  SaveGameData() : SaveGameData(std::string()) {}
  explicit SaveGameData(std::string versionText);

  // player = a new DataPlayer holding only SWORD_WOOD at Dame_0.
  void CreatePlayerData();
  void AddWaponUnlock(TypeWapons type, TypeDameUpgrade level) { player.AddDataWaponsUnlock(type, level); }
  // False when already unlocked, and for None (never an unlockable item).
  bool AddSpecialItem(TypeSpecialItem type);
  bool CheckSpecialItemIsUnlock(TypeSpecialItem type) const;
  bool CheckSpecialItemIsPlayerUse(TypeSpecialItem type) const;
  void AddSpecialItemPlayerUse(std::vector<TypeSpecialItem> list) { ListSpecialItemPlayerUse = std::move(list); }
  // Each only raises its value: false (and no change) when the stored value is already as high.
  bool SetHighScore(std::int32_t newScore);
  bool SetMaxMapUnlock(TypeMap newMap);
  bool SetMaxCurrentLevel(std::int32_t newLevelIndex);

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, version);
    QB_FIELD(v, HighScore);
    QB_FIELD(v, Energy);
    QB_FIELD(v, player);
    QB_FIELD(v, ListSpecialItemDataUnlock);
    QB_FIELD(v, ListSpecialItemPlayerUse);
    QB_FIELD(v, timeSpinDailyReward);
    QB_FIELD(v, maxCurrentLevel);
    QB_FIELD(v, currentMap);
    QB_FIELD(v, maxMapUnlock);
  }
  bool operator==(const SaveGameData&) const = default;
};

}  // namespace quillbox
