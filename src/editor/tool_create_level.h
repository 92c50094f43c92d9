#pragma once
// The designer's level editor: a component whose children are the objects of the level being
// edited. It loads levels from the level data file into the scene, saves the scene as a level,
// reorders, duplicates, renames and deletes levels, and lists them with counts of stars, lives
// and special items. The editor mode's window (LevelEditorWindow) calls these operations.
//
// In a running game the component deactivates its own object at once, so the editor and its
// children never take part in play; only the editor mode (InAuthoring) keeps it.
//
// The file is written whole and atomically, the previous file kept beside it as "<file>.bak".
// A write that fails, a file that does not parse and a position out of range are told in the
// status line (`text`); the levels in memory stay as they are, and a file that did not parse is
// not overwritten until the designer confirms.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/data_templates_object.h"
#include "data/level_data.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/platform/resources.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class ToolCreateLevel : public engine::Component {
  QB_COMPONENT(ToolCreateLevel, engine::Component)

 public:
  enum class ModeViewLevel : std::int32_t { Normal = 0, Star = 1, Live = 2, Special = 3 };
  static std::string ModeName(ModeViewLevel mode);

  ModeViewLevel currentModeView = ModeViewLevel::Normal;
  std::string text;  // the status line
  engine::Asset<DataTemplatesObject> dataTemplates;
  TypeBoss typeLevel = TypeBoss::Normal;  // boss kind of the level in the scene
  std::string nameLevel = "Level";        // base name; also the name of the level in the scene
  std::int32_t scoreBonus = 0;            // bonus of the level in the scene
  std::string path;                       // folder of the level file
  std::string fileName = "data.json";     // the level file in that folder
  // A level of the list. Records are never changed in place: an edit puts a new record at its
  // position, so undo steps and the file's last state share the records they have in common.
  using Record = std::shared_ptr<const JsLevelData>;
  // All levels in play order. A duplicate shares its record with the original until one of
  // the two positions is saved over.
  std::vector<Record> listLevel;
  std::vector<std::int32_t> listDuplicateLevel;  // positions marked as duplicates
  std::int32_t indexLevelEditing = -1;           // the level loaded for editing, -1 for none
  std::optional<JsLevelData> oldLevel;           // the scene before the last load or view
  std::int32_t index1 = -1, index2 = -1;         // a pending swap, -1 for unset
  std::int32_t totalCountStar = 0, totalCountLive = 0;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, dataTemplates);
    QB_FIELD(v, typeLevel);
    QB_FIELD(v, nameLevel);
    QB_FIELD(v, scoreBonus);
  }

  // The editor mode of the program: the component keeps its object active.
  static bool& InAuthoring();
  // A level file to edit in place of <data folder>/MainGame/data.json (the program's --levels).
  static std::string& LevelFileOverride();

  // Sets `path` (the data folder's MainGame, unless a level file was named) and clears the
  // pending positions, as after every edit of the authored values.
  void OnValidate();
  std::string LevelFile() const;

  // --- file ----------------------------------------------------------------------------
  // Reads the file into listLevel. A missing file changes nothing; one that does not parse
  // keeps the list, shows where it fails and guards the file (below). False when nothing was read.
  bool LoadJson();
  // Removes what saves cut short left beside the level file (its temporary files); returns
  // their names.
  std::vector<std::string> RemoveLeftoverTemporaries() const;
  // Writes listLevel; false (told in the status line) when it did not.
  bool WriteFile();
  // The file on disk did not parse when last read: no write replaces it until this is confirmed.
  bool fileGuarded() const { return fileGuarded_ && !overwriteConfirmed_; }
  const std::string& fileError() const { return fileError_; }
  void ConfirmOverwrite() { overwriteConfirmed_ = true; }
  // Guards the file again (the editor coming back from a play-test): `error` is why it did not parse.
  void GuardFile(std::string error) {
    fileGuarded_ = true;
    overwriteConfirmed_ = false;
    fileError_ = std::move(error);
  }

  // --- levels --------------------------------------------------------------------------
  bool SaveLevelByIndex(int indexLevel);
  bool SaveToJson(bool isCreateNew, int indexLevel);
  bool LoadLevelToScene(int index);
  bool ViewLevel(int index);
  void BackButton() { LoadOldLevel(); }
  void LoadOldLevel();
  bool DeleteLevel(int index);
  bool DuplecateLevel(int index);
  bool RenameAllLevel();
  void ClearIndexToMove();
  void SaveIndexToMove1(int index);
  void SaveIndexToMove2(int index);
  bool StartSwap2Level();
  void SetModeViewLevel(ModeViewLevel mode) { currentModeView = mode; }
  std::vector<std::string> GetNamesLevel();
  static int GetCountItem(const JsLevelData& level, TypeItem type);
  bool IsLevelDuplicate(int index) const;
  // A copy of the levels as the file would hold them.
  std::vector<JsLevelData> Levels() const;

  // --- the scene -----------------------------------------------------------------------
  std::vector<std::string> GetNameAllItem() const;
  // A copy of the template at position `type` of the template list, with its own pose; null
  // (told in the status line) when there is no such position.
  engine::GameObject* CreateNewObjectItemByType(int type);
  std::vector<JsItemData> GetListItemInScene();
  // The scene's level objects in saving order.
  std::vector<engine::GameObject*> ItemsInScene() const;
  void RemoveAllItemInScene();
  void LoadItemByListItem(const JsLevelData& level);
  // One record as a scene object, still (its movers and animations do not run in the editor).
  engine::GameObject* CreateItem(const JsItemData& item);
  void SetTextLevel(int level, const std::string& textBefore);
  // The level in the scene as a record (name, items, bonus, boss kind).
  JsLevelData LevelInScene();

  // Everything an edit can change, for undo and for coming back from a play-test.
  struct State {
    std::vector<Record> listLevel;  // the records themselves (they do not change), sharing kept
    std::vector<std::int32_t> listDuplicateLevel;
    std::int32_t indexLevelEditing = -1;
    std::optional<JsLevelData> oldLevel;
    std::int32_t index1 = -1, index2 = -1;
    std::vector<JsItemData> scene;
    std::string nameLevel;
    TypeBoss typeLevel = TypeBoss::Normal;
    std::int32_t scoreBonus = 0;
    ModeViewLevel currentModeView = ModeViewLevel::Normal;
    bool operator==(const State& o) const;
  };
  State Capture();
  void Restore(const State& state);
  // Restore of everything but the level list.
  void RestoreScene(const State& state);

 protected:
  void Awake() override;

 private:
  // False (told in the status line) when `index` is not a position of listLevel.
  bool CheckPosition(int index, const std::string& what);
  bool fileGuarded_ = false;
  bool overwriteConfirmed_ = false;
  std::string fileError_;
};

// Two test settings; nothing reads them.
class TestOnEditor : public engine::Component {
  QB_COMPONENT(TestOnEditor, engine::Component)

 public:
  std::int32_t Live = 1000;
  static inline std::int32_t StartAtLevel = 1;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, Live);
  }
};

}  // namespace quillbox
