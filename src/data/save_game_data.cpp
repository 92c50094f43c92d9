/*
 * Holds the rules by which the in-memory progress record changes. Weapons go through one lookup by
 * type, which keeps a single entry per weapon, and special items through one membership test. The
 * setters for score, map and level refuse a value that is not higher and report whether the record
 * changed. Nothing here writes a file.
 */
#include "data/save_game_data.h"

#include <algorithm>

namespace quillbox {

namespace {
// Yields a pointer into the list, const when the list is const, or null when no entry matches.
// Adding to the list may move its entries, so the pointer must not be kept across a push_back.
template <class List>  // const or not
auto FindEntry(List& list, TypeWapons type) -> decltype(&*list.begin()) {
  auto it = std::find_if(list.begin(), list.end(), [type](const DataWaponsUnlock& e) { return e.typeWapons == type; });
  return it == list.end() ? nullptr : &*it;
}

bool Contains(const std::vector<TypeSpecialItem>& list, TypeSpecialItem type) {
  return std::find(list.begin(), list.end(), type) != list.end();
}
}  // namespace

void DataPlayer::AddDataWaponsUnlock(TypeWapons type, TypeDameUpgrade level) {
  // Leaves before the carried weapon and its level are touched, so adding an owned weapon does not
  // switch to it.
  if (FindEntry(listWaponUnlock, type)) return;
  currentTypeDameUpgrade = level;
  currentWapon = type;
  listWaponUnlock.push_back({type, level});
}

void DataPlayer::UpdateDataWaponUnlock(TypeWapons type, TypeDameUpgrade level) {
  DataWaponsUnlock* entry = FindEntry(listWaponUnlock, type);
  if (!entry) return;
  entry->currentTypeDameUpdate = level;
  currentWapon = type;
  currentTypeDameUpgrade = level;
}

const DataWaponsUnlock* DataPlayer::GetDataUnlock(TypeWapons type) const { return FindEntry(listWaponUnlock, type); }

SaveGameData::SaveGameData(std::string versionText) : version(std::move(versionText)) { CreatePlayerData(); }

void SaveGameData::CreatePlayerData() {
  player = DataPlayer{};
  // The player was just replaced, so the list is empty and this add always takes effect, also
  // setting the carried weapon and level.
  AddWaponUnlock(TypeWapons::SWORD_WOOD, TypeDameUpgrade::Dame_0);
}

bool SaveGameData::AddSpecialItem(TypeSpecialItem type) {
  // None is what every ordinary level object carries: unlocking it would hide them all.
  if (type == TypeSpecialItem::None || Contains(ListSpecialItemDataUnlock, type)) return false;
  ListSpecialItemDataUnlock.push_back(type);
  return true;
}

bool SaveGameData::CheckSpecialItemIsUnlock(TypeSpecialItem type) const {
  return Contains(ListSpecialItemDataUnlock, type);
}

bool SaveGameData::CheckSpecialItemIsPlayerUse(TypeSpecialItem type) const {
  return Contains(ListSpecialItemPlayerUse, type);
}

bool SaveGameData::SetHighScore(std::int32_t newScore) {
  if (HighScore >= newScore) return false;
  HighScore = newScore;
  return true;
}

bool SaveGameData::SetMaxMapUnlock(TypeMap newMap) {
  // Maps compare by their enumeration values, so these must rise in the order of unlocking.
  if (maxMapUnlock >= newMap) return false;
  maxMapUnlock = newMap;
  return true;
}

bool SaveGameData::SetMaxCurrentLevel(std::int32_t newLevelIndex) {
  if (maxCurrentLevel >= newLevelIndex) return false;
  maxCurrentLevel = newLevelIndex;
  return true;
}

}  // namespace quillbox
