#pragma once
// The state of the current run and the save record in memory, kept on one object that survives
// scene loads, so the start scene and the game scene see the same values.
//
// Every write of the run's numbers goes through the setters below: they apply the clamps and
// raise the class-wide events the HUD listens to.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/data_wapons_asset.h"
#include "data/game_types.h"
#include "data/game_version.h"
#include "data/level_data.h"
#include "data/save_game_data.h"
#include "engine/core/event.h"
#include "engine/core/single_instance_component.h"
#include "engine/platform/resources.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class DataManager : public engine::SingleInstanceComponent<DataManager> {
  QB_COMPONENT(DataManager, engine::SingleInstanceComponent<DataManager>)

 public:
  static constexpr std::int32_t TIME_TO_COUNT_DOWN_REVIVE = 5;  // seconds of the revive countdown
  static constexpr float TIME_TO_THROUGH = 3.0f;                // seconds of one pass-through phase
  static constexpr std::int32_t MAX_LIVE = 10;                  // lives never go above this
  static constexpr std::int32_t ADD_5_LIVE = 2;                 // extra-life objects placed by Add_5_Live
  // What Reset starts a run with.
  static constexpr std::int32_t START_MAP = 0;  // Map_1
  static constexpr std::int32_t START_LEVEL = 0;
  static constexpr std::int32_t START_SCORE = 0;
  static constexpr std::int32_t START_LIVE = 3;
  static constexpr std::int32_t START_ENERGY = 0;
  static constexpr const char* DATA_FILE_NAME = "data.json";  // the level data file's name

  // Raised with the new lives (after the clamp) on every write of LivePlayer.
  static inline engine::Event<std::int32_t> OnLiveValueChange;
  // Raised with the new run energy on every write of Energy.
  static inline engine::Event<std::int32_t> OnEnergyValueChangeWhenPlay;
  // Raised with the saved energy total on every write of TotalEnergy and when a save is loaded.
  static inline engine::Event<std::int32_t> OnEnergyValueWhenLoad;

  // --- authored -----------------------------------------------------------------------------
  std::string dataLevel = std::string("MainGame/") + DATA_FILE_NAME;  // the level data text asset
  engine::Asset<DataWaponsAsset> dataWapons;                          // the weapon table (upgrade test, save repair)

  // --- run time -----------------------------------------------------------------------------
  std::shared_ptr<const JsAllDataLevel> dataLevels;  // the level file read last; the level list shares it
  std::string path;                                  // the persistent data folder, taken when created
  SaveGameData saveGame{std::string(kGameVersion)};  // the save record in memory
  // The unlocked special items copied before the run (or when the inventory was last opened).
  std::vector<TypeSpecialItem> ListSpecialItemBeforePlayGameSession;

  // --- properties ---------------------------------------------------------------------------
  // Empty until the first PrepareData (or SetListLevels).
  const std::vector<JsLevelData>& ListLevels() const;
  // False until a level list was set or loaded; the level clamp applies only after that.
  bool HasListLevels() const { return listLevels_ != nullptr; }
  // Replaces the level list (the counter is not touched).
  void SetListLevels(std::vector<JsLevelData> levels) {
    listLevels_ = std::make_shared<const std::vector<JsLevelData>>(std::move(levels));
  }

  // The player's weapons in the save record.
  DataPlayer& player() { return saveGame.player; }

  // The revive state of the run; setting it changes nothing else.
  TypeRevive IsRevive() const { return isRevive_; }
  void SetIsRevive(TypeRevive value) { isRevive_ = value; }

  // Held at count - 1 of the level list (when there is one), then at 0 from below; raises the
  // saved highest level.
  std::int32_t CurrentLevel() const { return currentLevel_; }
  void SetCurrentLevel(std::int32_t value);

  // A new highest map sets the saved highest level back to 0.
  TypeMap CurrentMap() const { return saveGame.currentMap; }
  void SetCurrentMap(TypeMap value);

  // Raises the high score along.
  std::int32_t Score() const { return score_; }
  void SetScore(std::int32_t value);

  // At most MAX_LIVE, no lower bound; raises OnLiveValueChange.
  std::int32_t LivePlayer() const { return livePlayer_; }
  void SetLivePlayer(std::int32_t value);

  // Only ever raised.
  std::int32_t HighScore() const { return saveGame.HighScore; }
  void SetHighScore(std::int32_t value) { saveGame.SetHighScore(value); }

  // The run's energy, not yet in the saved total; raises OnEnergyValueChangeWhenPlay.
  std::int32_t Energy() const { return energy_; }
  void SetEnergy(std::int32_t value);

  // The saved total; raises OnEnergyValueWhenLoad.
  std::int32_t TotalEnergy() const { return saveGame.Energy; }
  void SetTotalEnergy(std::int32_t value);

  // The special items chosen for the coming runs.
  const std::vector<TypeSpecialItem>& ListSpecialItemPlayerUse() const { return saveGame.ListSpecialItemPlayerUse; }

  // --- operations ---------------------------------------------------------------------------
  // Before a run from the start scene: reload the save, empty the level list, Reset, copy the
  // unlocked special items, load the levels.
  void PrepareData();
  // A new run: CAN_REVIVE, Map_1, score 0, energy 0, 3 lives, level 0 (the high score stays).
  void Reset();
  // Copies the unlocked special items, to tell later which ones the run unlocked.
  void ResetListSpecialItemBeforePlayGameSession();
  // Special items unlocked since the copy.
  std::int32_t GetNumberSkillBeforeAndAfterPlayGame() const;
  // Unlocked since the copy; false for every item while the copy is empty.
  bool CheckSpecialItemIsJustUnlock(TypeSpecialItem type) const;
  // Unlocks and writes the save, only when the item is new.
  void SaveSpecialItem(TypeSpecialItem type);
  // Whether the save record holds the item as unlocked, or as chosen for the coming runs.
  bool CheckSpecialItemIsUnlock(TypeSpecialItem type) const { return saveGame.CheckSpecialItemIsUnlock(type); }
  bool CheckSpecialItemIsPlayerUse(TypeSpecialItem type) const { return saveGame.CheckSpecialItemIsPlayerUse(type); }
  // Replaces the chosen items and writes the save.
  void AddSpecialItemPlayerUse(std::vector<TypeSpecialItem> list);
  // Adds the run's energy to the saved total (the caller writes the save).
  void SaveGameManual();
  // Adds the reward, stores now as the spin time and writes the save.
  void DailyRewardEnergy(std::int32_t energy);
  // True once a whole day (24 h, in UTC whatever the device's zone) has passed since the last spin.
  bool CheckDailyReward() const;
  // Pays `money`, sets the weapon's level (and carries it), writes the save.
  void UpgradeWapons(TypeWapons type, TypeDameUpgrade typeDameUpgrade, std::int32_t money);
  // Whether some owned weapon below its top level has its next step priced strictly below the
  // saved energy.
  bool CheckHasWaponUpdate() const;

  // Reads the level data file (LevelDataFile::Read and Parse) into dataLevels and makes its
  // levels the level list, shared, not copied. A text parsed before is not parsed again. A file that is missing, does
  // not parse or holds no level raises engine::FieldError naming it and the position.
  void LoadLevels();
  // The level at the level counter, the last one past the end. Needs loaded levels.
  const JsLevelData& GetCurrentJsLevelData() const;

  // Replaces the record in memory with the save file's (SaveGameFile::Load: a new record when
  // there is none or it is unreadable; values out of range are repaired). Raises
  // OnEnergyValueWhenLoad when a file was there.
  SaveGameData& LoadSaveGame();
  // Writes the record whole and atomically (SaveGameFile::Write). On failure the old file stays, an error is logged
  // and false returned; the record stays in memory, so the next write tries again.
  bool WriteSaveGame();

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, dataLevel);
    QB_FIELD(v, dataWapons);
  }

 protected:
  void Awake() override;

 private:
  const DataWaponsAsset& Weapons() const;
  // Brings dataLevels up to the level data file, parsing only a text it has not parsed yet.
  void ReadLevelFile();

  // The loaded file's own list (not a copy) once levels are loaded.
  std::shared_ptr<const std::vector<JsLevelData>> listLevels_;
  // What dataLevels was parsed from: its source and its text's size and hash.
  std::string levelFileSource_;
  size_t levelFileSize_ = 0;
  size_t levelFileHash_ = 0;
  TypeRevive isRevive_ = TypeRevive::CAN_REVIVE;
  std::int32_t currentLevel_ = 0;
  std::int32_t score_ = 0;
  std::int32_t livePlayer_ = 5;
  std::int32_t energy_ = 0;
};

}  // namespace quillbox
