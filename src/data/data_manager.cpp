/*
 * Keeps the values of the current run, the saved record and the parsed levels, and moves data
 * between them and the files. PrepareData readies a run: it loads the save, resets the run's
 * values, notes which special items are already unlocked and publishes the level list. The setters
 * bound some values, emit traces and inform listeners, but they change memory only. The save file
 * changes through WriteSaveGame, which the operations that must persist call last.
 */
#include "data/data_manager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <string_view>

#include "data/save_game_file.h"
#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/platform/trace.h"

namespace quillbox {

using engine::Debug;

namespace {

// The saved energy total never goes below 0 nor past 32 bits, whatever a run or a hand-edited
// save adds: it saturates.
std::int32_t SaturatingSum(std::int64_t a, std::int64_t b) {
  // The sum is taken in 64 bits, so it cannot overflow before the clamp: 2147483647 + 10 gives
  // 2147483647, and 5 + -20 gives 0.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, 0, std::numeric_limits<std::int32_t>::max()));
}

// An elapsed time as [-][d.]hh:mm:ss[.fffffff].
std::string ElapsedText(std::chrono::system_clock::duration elapsed) {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
  std::int64_t ticks = std::chrono::duration_cast<Ticks>(elapsed).count();
  const bool negative = ticks < 0;
  // Negated as unsigned, because the smallest 64-bit value has no positive counterpart in the
  // signed type.
  const std::uint64_t t = negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  const std::uint64_t perSecond = 10000000ULL;
  const std::uint64_t seconds = t / perSecond, fraction = t % perSecond;
  // 93784 seconds become 1 day, 2 h, 3 min and 4 s, printed as "1.02:03:04".
  const std::uint64_t days = seconds / 86400, h = seconds / 3600 % 24, m = seconds / 60 % 60, s = seconds % 60;
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%s", negative ? "-" : "");
  if (days > 0) n += std::snprintf(buffer + n, sizeof buffer - n, "%llu.", static_cast<unsigned long long>(days));
  n += std::snprintf(buffer + n, sizeof buffer - n, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(h),
                     static_cast<unsigned long long>(m), static_cast<unsigned long long>(s));
  // Padded to seven digits, as the unit is a ten-millionth of a second: half a second prints
  // ".5000000", and a whole second prints no fraction.
  if (fraction > 0) std::snprintf(buffer + n, sizeof buffer - n, ".%07llu", static_cast<unsigned long long>(fraction));
  return buffer;
}

}  // namespace

void DataManager::Awake() {
  if (!DestroyUnlessInstance()) return;
  // Must be set before PrepareData can run, since LoadSaveGame reads from this path.
  path = engine::Files::persistentDataPath();
  world().DontDestroyOnLoad(&gameObject());
  // A broken level file stops the game now, at start-up, rather than when the first run starts.
  ReadLevelFile();
  // Opened straight into a run (no start scene before it): get the run ready as Play would.
  if (!HasListLevels() && world().activeSceneName() == "MainGame") PrepareData();
}

// --- properties ---------------------------------------------------------------------------

const std::vector<JsLevelData>& DataManager::ListLevels() const {
  // Static, so that the returned reference stays valid while no list is loaded.
  static const std::vector<JsLevelData> none;
  return listLevels_ ? *listLevels_ : none;
}

// Clamps to the loaded list: with 10 levels, 12 becomes 9 and -3 becomes 0. Without a list there
// is no upper bound, which is why GetCurrentJsLevelData clamps again.
void DataManager::SetCurrentLevel(std::int32_t value) {
  if (listLevels_ && value >= static_cast<std::int64_t>(listLevels_->size()))
    value = static_cast<std::int32_t>(listLevels_->size()) - 1;
  // Also catches the -1 that an empty list produces above.
  if (value <= 0) value = 0;
  currentLevel_ = value;
  saveGame.SetMaxCurrentLevel(value);
  engine::Trace::Emit("level", {{"value", value}});
}

void DataManager::SetCurrentMap(TypeMap value) {
  saveGame.currentMap = value;
  // When SetMaxMapUnlock returns true, the highest level reached starts over at 0. Reset sets the
  // map before the level for this reason: the other way round, the level just recorded could be
  // wiped.
  if (saveGame.SetMaxMapUnlock(value)) saveGame.maxCurrentLevel = 0;
}

void DataManager::SetScore(std::int32_t value) {
  score_ = value;
  engine::Trace::Emit("score", {{"value", value}});
  // Read before and after the update, so the trace appears only when the high score really
  // changed.
  const std::int32_t before = HighScore();
  SetHighScore(value);
  if (HighScore() != before) engine::Trace::Emit("highscore", {{"value", HighScore()}});
}

void DataManager::SetLivePlayer(std::int32_t value) {
  // Capped at the top only; listeners receive the capped value, not the one passed in.
  livePlayer_ = std::min(value, MAX_LIVE);
  engine::Trace::Emit("lives", {{"value", livePlayer_}});
  OnLiveValueChange.Invoke(livePlayer_);
}

void DataManager::SetEnergy(std::int32_t value) {
  energy_ = value;
  engine::Trace::Emit("energy", {{"value", value}});
  OnEnergyValueChangeWhenPlay.Invoke(value);
}

// Changes the total in memory and tells the displays; saving it is up to the caller.
void DataManager::SetTotalEnergy(std::int32_t value) {
  saveGame.Energy = value;
  OnEnergyValueWhenLoad.Invoke(saveGame.Energy);
}

// --- operations ---------------------------------------------------------------------------

void DataManager::PrepareData() {
  // Comes first because it replaces the whole record: Reset then changes its map and level, and
  // the snapshot copies its unlock list.
  LoadSaveGame();
  SetListLevels({});
  Reset();
  ResetListSpecialItemBeforePlayGameSession();
  LoadLevels();
}

void DataManager::Reset() {
  SetIsRevive(TypeRevive::CAN_REVIVE);
  SetCurrentMap(static_cast<TypeMap>(START_MAP));
  score_ = START_SCORE;  // the field alone: the high score stays
  SetHighScore(START_SCORE);
  SetEnergy(START_ENERGY);
  SetLivePlayer(START_LIVE);
  SetCurrentLevel(START_LEVEL);
}

void DataManager::ResetListSpecialItemBeforePlayGameSession() {
  // A copy, so that items unlocked during the run show up as a difference from it.
  ListSpecialItemBeforePlayGameSession = saveGame.ListSpecialItemDataUnlock;
}

std::int32_t DataManager::GetNumberSkillBeforeAndAfterPlayGame() const {
  // Each size is made signed before subtracting, as an unsigned difference would wrap below zero.
  // 5 items now and 3 before give 2.
  return static_cast<std::int32_t>(saveGame.ListSpecialItemDataUnlock.size()) -
         static_cast<std::int32_t>(ListSpecialItemBeforePlayGameSession.size());
}

bool DataManager::CheckSpecialItemIsJustUnlock(TypeSpecialItem type) const {
  const auto& before = ListSpecialItemBeforePlayGameSession;
  // Tests only that the type is absent from the snapshot, not that it is unlocked by now. An empty
  // snapshot answers false for every type.
  return !before.empty() && std::find(before.begin(), before.end(), type) == before.end();
}

void DataManager::SaveSpecialItem(TypeSpecialItem type) {
  if (saveGame.AddSpecialItem(type)) WriteSaveGame();
}

void DataManager::AddSpecialItemPlayerUse(std::vector<TypeSpecialItem> list) {
  saveGame.AddSpecialItemPlayerUse(std::move(list));
  WriteSaveGame();
}

// Adds the run's energy to the total in memory without writing the file. The run's energy is not
// cleared, so a second call would add it again.
void DataManager::SaveGameManual() { SetTotalEnergy(SaturatingSum(saveGame.Energy, energy_)); }

void DataManager::DailyRewardEnergy(std::int32_t energy) {
  SetTotalEnergy(SaturatingSum(energy, saveGame.Energy));
  // Stamped before the write, so that the reward and the time it was taken reach the file
  // together.
  saveGame.timeSpinDailyReward = JsonDateTime::FromUtc(engine::Clock::UtcNow());
  WriteSaveGame();
}

bool DataManager::CheckDailyReward() const {
  // Both sides in UTC: a whole day must pass whatever the device's time zone.
  const auto elapsed = engine::Clock::UtcNow() - saveGame.timeSpinDailyReward.ToUtc();
  // The cast cuts toward zero: 23 h 59 min is 0 days and 47 h is 1. A clock set back gives zero or
  // a negative count, hence no reward.
  const auto days = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<86400>>>(elapsed).count();
  Debug::Log(ElapsedText(elapsed) + "     Day " + std::to_string(days));
  return days > 0;
}

void DataManager::UpgradeWapons(TypeWapons type, TypeDameUpgrade typeDameUpgrade, std::int32_t money) {
  // The price is widened before it is negated, so no value overflows. Whether the total covers it
  // is not tested here; the result merely stops at 0.
  SetTotalEnergy(SaturatingSum(saveGame.Energy, -static_cast<std::int64_t>(money)));
  player().UpdateDataWaponUnlock(type, typeDameUpgrade);
  WriteSaveGame();
}

bool DataManager::CheckHasWaponUpdate() const {
  const DataWaponsAsset& table = Weapons();
  for (const DataWaponsUnlock& entry : saveGame.player.listWaponUnlock) {
    const DataOneWapons& weapon = table.GetWapons(entry.typeWapons);
    // Must come before the price lookup, since a weapon at its highest step has no next upgrade to
    // ask for.
    if (weapon.CheckDamageUpgradeIsMax(entry.currentTypeDameUpdate)) continue;
    if (saveGame.Energy > weapon.GetNextDamageUpgrade(entry.currentTypeDameUpdate).money) return true;
  }
  return false;
}

const DataWaponsAsset& DataManager::Weapons() const {
  if (!dataWapons) throw engine::FieldError("DataManager on '" + gameObject().name() + "': dataWapons is not set");
  return *dataWapons;
}

// --- level data file ----------------------------------------------------------------------

void DataManager::ReadLevelFile() {
  // Start-up and every run read the same file; thousands of levels are not worth parsing twice.
  const LevelDataFile::Text file = LevelDataFile::Read(dataLevel);
  // The text is read every time and only the parsing is saved. Source and length are compared
  // along with the hash, so an edited file is parsed again.
  const size_t hash = std::hash<std::string_view>{}(file.text);
  if (dataLevels && file.source == levelFileSource_ && file.text.size() == levelFileSize_ && hash == levelFileHash_)
    return;
  // Parsed before the three remembered values change: if Parse throws, the former levels and their
  // key still belong together.
  dataLevels = std::make_shared<const JsAllDataLevel>(LevelDataFile::Parse(file.text, file.source));
  levelFileSource_ = file.source;
  levelFileSize_ = file.text.size();
  levelFileHash_ = hash;
}

void DataManager::LoadLevels() {
  ReadLevelFile();
  // Points at the vector inside the parsed file while sharing ownership of the whole, so nothing
  // is copied and the list outlives a later replacement of dataLevels.
  listLevels_ = std::shared_ptr<const std::vector<JsLevelData>>(dataLevels, &dataLevels->data);
}

const JsLevelData& DataManager::GetCurrentJsLevelData() const {
  const std::vector<JsLevelData>& levels = ListLevels();
  if (levels.empty()) throw engine::FieldError("DataManager: no level is loaded yet (PrepareData loads them)");
  // The list is not empty here, so size - 1 cannot wrap. With 5 levels, a current level of 7
  // yields the last one, index 4.
  const size_t index = std::min(static_cast<size_t>(std::max(currentLevel_, 0)), levels.size() - 1);
  return levels[index];
}

// --- save file ----------------------------------------------------------------------------

SaveGameData& DataManager::LoadSaveGame() {
  // A file without a player record is read into a record that starts with a new player.
  SaveGameFile::LoadResult result = SaveGameFile::Load(path, std::string(kGameVersion), dataWapons.get());
  // Taken over whatever the outcome, so a missing or damaged file also replaces the record in
  // memory.
  saveGame = std::move(result.record);
  switch (result.outcome) {
    case SaveGameFile::Outcome::Loaded:
      Debug::Log("Load Data SaveGame Complete! " + path);
      OnEnergyValueWhenLoad.Invoke(saveGame.Energy);
      break;
    case SaveGameFile::Outcome::Damaged:
      // The record in memory changed: displays of the saved total follow it.
      OnEnergyValueWhenLoad.Invoke(saveGame.Energy);
      break;
    case SaveGameFile::Outcome::Missing:
      break;
  }
  return saveGame;
}

// A failed write leaves the record in memory as it is, so its changes go out with the next
// successful one.
bool DataManager::WriteSaveGame() {
  if (!SaveGameFile::Write(path, saveGame)) {
    Debug::LogError("Save Game failed, the previous save is kept and the next save tries again: " + path);
    return false;
  }
  Debug::Log("Save Game Complete! " + path);
  engine::Trace::Emit("save_write", {{"ok", true}});
  return true;
}

}  // namespace quillbox
