/*
 * Keeps the editor's list of levels and moves levels between that list, the items in the scene and
 * the level file. Loading a level replaces the tagged items under this object, and saving reads
 * them back into a new record. Records in the list are shared pointers that are replaced and not
 * edited, so a captured State can share them with the list. Positions are 0-based inside and
 * 1-based in messages. Delete, duplicate and swap change only the list, and WriteFile puts the
 * whole list on disk.
 */
#include "editor/tool_create_level.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "data/content_table.h"
#include "engine/animation/animator.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "level_objects/animator_position_component.h"
#include "level_objects/item_base.h"

namespace quillbox {

namespace {

constexpr const char* kItemTag = "Item";
constexpr const char* kShippedLevels = "MainGame/data.json";

void TraceEdit(const std::string& action, engine::Json values = engine::Json::object()) {
  values["action"] = action;
  engine::Trace::Emit("editor", values);
}

// Level objects stand still in the editor: what is saved is where the designer put them, not
// where a mover or a swing has carried them.
void HoldStill(engine::GameObject& object) {
  for (auto* animator : object.GetComponentsInChildren<engine::Animator>(true)) animator->SetEnabled(false);
  for (auto* mover : object.GetComponentsInChildren<AnimatorPositionComponent>(true)) mover->SetEnabled(false);
}

// Walks depth first, so a parent comes before its children, and items nested below other objects
// or other items are found too.
void CollectItems(const engine::Transform& t, std::vector<engine::GameObject*>& out) {
  for (engine::Transform* child : t.children()) {
    engine::GameObject& g = child->gameObject();
    // The skip comes before the recursion, so everything below an object on its way out is left
    // out with it.
    if (!g.IsAlive() || g.destroyRequested()) continue;
    if (g.CompareTag(kItemTag)) out.push_back(&g);
    CollectItems(*child, out);
  }
}

}  // namespace

std::string ToolCreateLevel::ModeName(ModeViewLevel mode) {
  switch (mode) {
    case ModeViewLevel::Normal:
      return "Normal";
    case ModeViewLevel::Star:
      return "Star";
    case ModeViewLevel::Live:
      return "Live";
    case ModeViewLevel::Special:
      return "Special";
  }
  // A value outside the enum, such as a mode cast from a number, is shown as that number.
  return std::to_string(static_cast<int>(mode));
}

// One flag for the whole program. It has to be set before the tool awakes, because Awake reads it
// once to decide whether the tool stays active.
bool& ToolCreateLevel::InAuthoring() {
  static bool authoring = false;
  return authoring;
}

std::string& ToolCreateLevel::LevelFileOverride() {
  static std::string file;
  return file;
}

void ToolCreateLevel::Awake() {
  if (!InAuthoring()) {
    gameObject().SetActive(false);
    return;
  }
  OnValidate();
}

void ToolCreateLevel::OnValidate() {
  // An override "levels/a.json" gives path "levels" and fileName "a.json", while a bare "a.json"
  // gives path ".". Without an override the file is MainGame/data.json in the persistent data
  // folder as it is at this moment, so a later change of folder needs another call.
  const std::string& file = LevelFileOverride();
  if (file.empty()) {
    path = engine::Files::Combine(engine::Files::persistentDataPath(), "MainGame");
    fileName = "data.json";
  } else {
    const size_t slash = file.find_last_of('/');
    path = slash == std::string::npos ? "." : file.substr(0, slash);
    fileName = slash == std::string::npos ? file : file.substr(slash + 1);
  }
  // -1 stands for "no level chosen" in all three, and CheckPosition words its message for it.
  index1 = index2 = indexLevelEditing = -1;
}

std::string ToolCreateLevel::LevelFile() const { return engine::Files::Combine(path, fileName); }

// --- file ----------------------------------------------------------------------------------

bool ToolCreateLevel::LoadJson() {
  const std::string file = LevelFile();
  // An override names a file the caller chose, so a missing one is reported below and not filled
  // with the shipped levels.
  if (!engine::Files::Exists(file) && LevelFileOverride().empty()) {
    // The editor's own copy in the data folder starts as the shipped levels; the program's
    // content stays as it shipped.
    const auto shipped = engine::Resources::LoadText(kShippedLevels);
    engine::Files::CreateDirectories(path);
    if (shipped && engine::Files::WriteAllTextAtomic(file, *shipped))
      engine::Debug::Log("Copied the shipped levels to " + file);
  }
  // Also reached when the shipped levels could not be found or copied. A missing file is no parse
  // error: the list and the guard stay as they are.
  if (!engine::Files::Exists(file)) {
    text = "No level file at " + file + " yet: saving a level creates it";
    return false;
  }
  const auto raw = engine::Files::ReadAllText(file);
  try {
    // An unreadable file takes the same way out as one that does not parse, so it is guarded
    // against overwriting as well.
    if (!raw) throw engine::FieldError(file + ": could not be read");
    JsAllDataLevel all = engine::ReadOutsideText(file, [&] { return LevelDataFile::ParseKeepingText(*raw, file); });
    // Cleared only once the whole file has parsed. A throw from the parser leaves before this
    // line, which is what keeps the old list in the catch below.
    listLevel.clear();
    for (JsLevelData& level : all.data) listLevel.push_back(std::make_shared<JsLevelData>(std::move(level)));
  } catch (const engine::FieldError& e) {
    // The list stays as it was; the file stays as it is until the designer says otherwise.
    fileGuarded_ = true;
    // A confirmation given for an earlier failure does not count for this one.
    overwriteConfirmed_ = false;
    fileError_ = e.what();
    text = "The level file does not parse: " + fileError_ + ". The list is kept; saving asks first.";
    engine::Debug::LogError(text);
    TraceEdit("load_failed", {{"error", fileError_}});
    return false;
  }
  fileGuarded_ = false;
  fileError_.clear();
  // The scene's items are not touched by loading the file, but the old position may now hold
  // another level, so the scene no longer belongs to any.
  indexLevelEditing = -1;
  engine::Debug::Log("Load Json Done!");
  TraceEdit("load_file", {{"levels", listLevel.size()}});
  return true;
}

std::vector<std::string> ToolCreateLevel::RemoveLeftoverTemporaries() const {
  // ".<name>.tmp-XXXXXX" of the level file, its backup and its unsaved edits: what an atomic
  // write cut short leaves. Other files of the folder are not the editor's to remove.
  std::vector<std::string> removed;
  std::error_code ec;
  // With an error code, a folder that is missing or cannot be opened gives an empty range in place
  // of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
    const std::string name = entry.path().filename().string();
    for (const char* suffix : {"", ".bak", ".unsaved"}) {
      // For data.json the marks are ".data.json.tmp-", ".data.json.bak.tmp-" and
      // ".data.json.unsaved.tmp-". A name must be exactly six characters longer than its mark, all
      // letters or digits: ".data.json.tmp-a1B2c3" matches, ".data.json.tmp-a1" does not.
      const std::string mark = "." + fileName + suffix + ".tmp-";
      if (name.size() != mark.size() + 6 || name.compare(0, mark.size(), mark) != 0) continue;
      if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
        continue;
      std::error_code removing;
      // Only names really removed are returned; a folder of that name or a failed removal is
      // passed over silently.
      if (entry.is_regular_file(removing) && std::filesystem::remove(entry.path(), removing)) removed.push_back(name);
    }
  }
  // Directory order is unspecified, so sorting gives the caller a stable list.
  std::sort(removed.begin(), removed.end());
  return removed;
}

// Writes the whole list in a fixed order: refuse, serialise, back up, replace. Each failure
// returns false with the reason in `text` and leaves the level file as it was, and the list is not
// changed here in either case.
bool ToolCreateLevel::WriteFile() {
  const std::string file = LevelFile();
  if (fileGuarded()) {
    text = "Not saved: " + file + " did not parse when it was read (" + fileError_ +
           "). Confirm to overwrite it; the old file is kept as " + fileName + ".bak.";
    return false;
  }
  if (listLevel.empty()) {
    text = "Not saved: the game needs at least one level in the file";
    return false;
  }
  std::string out;
  try {
    // Built completely in memory first, so a level that cannot be written is found before the
    // backup or the file is touched.
    out = LevelDataFile::Write(JsAllDataLevel(Levels()));
  } catch (const engine::FieldError& e) {
    text = std::string("Not saved: ") + e.what();
    return false;
  }
  engine::Files::CreateDirectories(path);
  if (engine::Files::IsDirectory(file)) {
    text = "Not saved: " + file + " is a folder; the levels stay in the editor";
    return false;
  }
  if (engine::Files::Exists(file)) {
    const auto previous = engine::Files::ReadAllText(file);
    // The backup must succeed before the file is replaced, since it is the only copy of the old
    // content afterwards. It holds the file as it was just before this save, so each save replaces
    // the one before.
    if (!previous || !engine::Files::WriteAllTextAtomic(file + ".bak", *previous)) {
      text = "Not saved: the previous file could not be kept as " + fileName + ".bak; " + file +
             " is unchanged and the levels stay in the editor";
      engine::Debug::LogError(text);
      TraceEdit("save_failed", {{"file", file}});
      return false;
    }
  }
  if (!engine::Files::WriteAllTextAtomic(file, out)) {
    text = "Not saved: " + file + " could not be written; it is unchanged and the levels stay in the editor";
    engine::Debug::LogError(text);
    TraceEdit("save_failed", {{"file", file}});
    return false;
  }
  // The guard ends only here, after the write: the file on disk is now known to come from this
  // list.
  fileGuarded_ = overwriteConfirmed_ = false;
  fileError_.clear();
  text = "Saved " + std::to_string(listLevel.size()) + " levels to " + file;
  engine::Debug::Log("Save To Json Complete!");
  TraceEdit("save", {{"levels", listLevel.size()}});
  return true;
}

// --- levels --------------------------------------------------------------------------------

bool ToolCreateLevel::CheckPosition(int index, const std::string& what) {
  // With 5 levels, index 4 passes and index 7 reports "there is no level 8 (the list holds 5)".
  // Callers check before they change anything, which makes the closing "nothing changed" true.
  if (index >= 0 && index < static_cast<int>(listLevel.size())) return true;
  if (index < 0)
    text = what + ": no level chosen";
  else
    text = what + ": there is no level " + std::to_string(index + 1) + " (the list holds " +
           std::to_string(listLevel.size()) + ")";
  text += "; nothing changed";
  return false;
}

bool ToolCreateLevel::SaveLevelByIndex(int indexLevel) {
  if (!CheckPosition(indexLevel, "Save over")) return false;
  indexLevelEditing = -1;
  return SaveToJson(false, indexLevel);
}

bool ToolCreateLevel::SaveToJson(bool isCreateNew, int indexLevel) {
  if (!isCreateNew && !CheckPosition(indexLevel, "Save over")) return false;
  // Read before the list is touched. Items without an item component are left out, and `text` then
  // names them until WriteFile sets its own message.
  std::vector<JsItemData> items = GetListItemInScene();
  if (isCreateNew) {
    // The number in the name is the list's size before the level is added: with nameLevel "Level"
    // and 3 levels, the new one is "Level3".
    auto level =
        std::make_shared<JsLevelData>(nameLevel + std::to_string(listLevel.size()), std::move(items), scoreBonus);
    level->typeBoss = typeLevel;
    listLevel.push_back(level);
    TraceEdit("save_new", {{"position", listLevel.size()}, {"name", level->name}});
  } else {
    // A new record takes the place, so a duplicate's other position or a captured State that
    // shares the old record keeps the old content.
    auto level = std::make_shared<JsLevelData>(nameLevel, std::move(items), scoreBonus);
    level->typeBoss = typeLevel;
    listLevel[static_cast<size_t>(indexLevel)] = level;
    TraceEdit("save_over", {{"position", indexLevel + 1}, {"name", level->name}});
  }
  // The list already holds the level here. False therefore means the file was not written, while
  // the level stays in the list for the next save.
  return WriteFile();
}

bool ToolCreateLevel::LoadLevelToScene(int index) {
  if (!CheckPosition(index, "Edit")) return false;
  SetTextLevel(index + 1, "Edit");
  indexLevelEditing = index;
  // Must come before the two calls below: the first destroys the items it reads, the second
  // overwrites nameLevel and scoreBonus. Only one earlier scene is kept, so another load replaces
  // it.
  oldLevel = JsLevelData(nameLevel + std::to_string(listLevel.size()), GetListItemInScene(), scoreBonus);
  RemoveAllItemInScene();
  LoadItemByListItem(*listLevel[static_cast<size_t>(index)]);
  TraceEdit("edit", {{"position", index + 1}, {"name", nameLevel}});
  return true;
}

// Shows a level in the scene as LoadLevelToScene does, with the same way back through
// LoadOldLevel, but leaves indexLevelEditing as it was.
bool ToolCreateLevel::ViewLevel(int index) {
  if (!CheckPosition(index, "View")) return false;
  SetTextLevel(index + 1, "View");
  oldLevel = JsLevelData(nameLevel + std::to_string(listLevel.size()), GetListItemInScene(), scoreBonus);
  RemoveAllItemInScene();
  LoadItemByListItem(*listLevel[static_cast<size_t>(index)]);
  TraceEdit("view", {{"position", index + 1}, {"name", nameLevel}});
  return true;
}

void ToolCreateLevel::LoadOldLevel() {
  text = "None Level - Not save";
  indexLevelEditing = -1;
  // The kept scene is used up by the reset below, so a second call in a row changes only the text
  // and the editing position.
  if (oldLevel) {
    RemoveAllItemInScene();
    LoadItemByListItem(*oldLevel);
    typeLevel = TypeBoss::Normal;
    oldLevel.reset();
  }
}

bool ToolCreateLevel::DeleteLevel(int index) {
  if (!CheckPosition(index, "Delete")) return false;
  auto mark = std::find(listDuplicateLevel.begin(), listDuplicateLevel.end(), index);
  if (mark != listDuplicateLevel.end()) listDuplicateLevel.erase(mark);
  // The scene keeps its edits; the level it came from keeps its place (or, deleted itself, the
  // scene is no longer any position's).
  if (indexLevelEditing == index)
    indexLevelEditing = -1;
  else if (indexLevelEditing > index)
    --indexLevelEditing;
  // Copied before the erase, which may free the record when no duplicate or captured State holds
  // it.
  const std::string name = listLevel[static_cast<size_t>(index)]->name;
  listLevel.erase(listLevel.begin() + index);
  text = "Deleted level " + std::to_string(index + 1) + " (" + name + "); the file changes with the next save";
  TraceEdit("delete", {{"position", index + 1}, {"name", name}});
  return true;
}

// Both positions end up sharing one new record. Duplicating index 2 with nameLevel "Level" names
// it "Level3", puts it at indexes 2 and 3 and marks index 3 as the duplicate. Sharing works
// because later saves and renames replace records. The original is copied first, so a captured
// State keeps its old name.
bool ToolCreateLevel::DuplecateLevel(int index) {
  if (!CheckPosition(index, "Duplicate")) return false;
  auto record = std::make_shared<JsLevelData>(*listLevel[static_cast<size_t>(index)]);
  record->name = nameLevel + std::to_string(index + 1);
  listLevel[static_cast<size_t>(index)] = record;
  listDuplicateLevel.push_back(index + 1);
  listLevel.insert(listLevel.begin() + index + 1, record);
  // Levels behind the copy move up by one: an editing position of 5 becomes 6 when index 2 is
  // duplicated, while one at 2 stays with the first of the pair.
  if (indexLevelEditing > index) ++indexLevelEditing;
  text = "Duplicated level " + std::to_string(index + 1) + "; the file changes with the next save";
  TraceEdit("duplicate", {{"position", index + 1}});
  return true;
}

bool ToolCreateLevel::RenameAllLevel() {
  // A record shared by two positions stays shared, with the name of the later one.
  std::map<const JsLevelData*, std::shared_ptr<JsLevelData>> renamed;
  // The map goes from old record to its renamed copy, so sharing survives: if positions 1 and 2
  // share a record, both end as "Level2". nameLevel is the base for every name and must not change
  // until the loop is done.
  for (size_t i = 0; i < listLevel.size(); ++i) {
    auto& record = renamed[listLevel[i].get()];
    if (!record) record = std::make_shared<JsLevelData>(*listLevel[i]);
    record->name = nameLevel + std::to_string(i + 1);
    listLevel[i] = record;
  }
  // The level in the scene is renamed with its position; its other edits stay unsaved.
  if (indexLevelEditing >= 0 && indexLevelEditing < static_cast<int>(listLevel.size()))
    nameLevel = listLevel[static_cast<size_t>(indexLevelEditing)]->name;
  TraceEdit("rename_all", {{"base", nameLevel}});
  // The new names stay in the list even when the file cannot be written.
  return WriteFile();
}

void ToolCreateLevel::ClearIndexToMove() { index1 = index2 = -1; }

// Stored unchecked; StartSwap2Level checks both positions before it uses them.
void ToolCreateLevel::SaveIndexToMove1(int index) {
  index1 = index;
  engine::Debug::Log(std::to_string(index1) + "    " + std::to_string(index2));
}

void ToolCreateLevel::SaveIndexToMove2(int index) {
  index2 = index;
  engine::Debug::Log(std::to_string(index1) + "    " + std::to_string(index2));
}

bool ToolCreateLevel::StartSwap2Level() {
  // Both are checked before the swap, so one bad position leaves the list alone. The message is
  // about the first that fails.
  if (!CheckPosition(index1, "Swap (first level)") || !CheckPosition(index2, "Swap (second level)")) return false;
  // Only the pointers change places, and equal positions leave the list as it is.
  std::swap(listLevel[static_cast<size_t>(index1)], listLevel[static_cast<size_t>(index2)]);
  // The level in the scene goes with its record.
  if (indexLevelEditing == index1)
    indexLevelEditing = index2;
  else if (indexLevelEditing == index2)
    indexLevelEditing = index1;
  text = "Swapped levels " + std::to_string(index1 + 1) + " and " + std::to_string(index2 + 1) +
         "; the file changes with the next save";
  TraceEdit("swap", {{"first", index1 + 1}, {"second", index2 + 1}});
  return true;
}

int ToolCreateLevel::GetCountItem(const JsLevelData& level, TypeItem type) {
  int count = static_cast<int>(std::count_if(level.listItem.begin(), level.listItem.end(),
                                             [type](const JsItemData& item) { return item.type == type; }));
  // Bonus stars count as stars: 7 star items with a scoreBonus of 3 give 10.
  if (type == TypeItem::Star) count += level.scoreBonus;
  return count;
}

bool ToolCreateLevel::IsLevelDuplicate(int index) const {
  return std::find(listDuplicateLevel.begin(), listDuplicateLevel.end(), index) != listDuplicateLevel.end();
}

// Builds one label per level for the current mode and, on the way, recomputes totalCountStar and
// totalCountLive, which are only as fresh as the last call. In Normal mode a duplicated boss level
// at index 2 reads "3-d Boss".
std::vector<std::string> ToolCreateLevel::GetNamesLevel() {
  totalCountStar = 0;
  // The count of lives starts at 5 before any level's own are added.
  totalCountLive = 5;
  std::vector<std::string> labels;
  for (size_t i = 0; i < listLevel.size(); ++i) {
    const JsLevelData& level = *listLevel[i];
    const int lives = GetCountItem(level, TypeItem::Live);
    const int stars = GetCountItem(level, TypeItem::Star);
    const int specials = GetCountItem(level, TypeItem::Special_Item);
    totalCountStar += stars;
    totalCountLive += lives;
    std::string label;
    switch (currentModeView) {
      case ModeViewLevel::Normal:
        label = std::to_string(i + 1) + (IsLevelDuplicate(static_cast<int>(i)) ? "-d" : "");
        break;
      case ModeViewLevel::Star:
        label = "Star " + std::to_string(stars);
        break;
      case ModeViewLevel::Live:
        label = "Live " + std::to_string(lives);
        break;
      case ModeViewLevel::Special:
        label = "Special " + std::to_string(specials);
        break;
      default:
        label = ModeName(currentModeView) + " 0";
        break;
    }
    if (level.typeBoss != TypeBoss::Normal) label += " Boss";
    labels.push_back(std::move(label));
  }
  return labels;
}

// Returns full copies, so positions that share a record come out as separate, equal levels.
std::vector<JsLevelData> ToolCreateLevel::Levels() const {
  std::vector<JsLevelData> out;
  out.reserve(listLevel.size());
  for (const auto& record : listLevel) out.push_back(*record);
  return out;
}

// --- the scene -----------------------------------------------------------------------------

std::vector<std::string> ToolCreateLevel::GetNameAllItem() const {
  std::vector<std::string> names;
  if (!dataTemplates) return names;
  // An empty template still gets an entry, so an index into the names is the same index into the
  // template list.
  for (const engine::Prefab& p : dataTemplates->ListTemplateItems()) names.push_back(p ? p->name() : "");
  return names;
}

engine::GameObject* ToolCreateLevel::CreateNewObjectItemByType(int type) {
  // `type` is a position in the template list, in the order GetNameAllItem gives, and not a
  // TypeItem value.
  if (!dataTemplates || type < 0 || type >= static_cast<int>(dataTemplates->ListTemplateItems().size())) {
    text = "No template at position " + std::to_string(type) + "; nothing added";
    return nullptr;
  }
  // Created under this object's transform, because ItemsInScene looks only there: an item placed
  // elsewhere would be neither saved nor removed.
  engine::GameObject* object = world().Instantiate(*dataTemplates->GetObject(type), &transform());
  HoldStill(*object);
  return object;
}

std::vector<engine::GameObject*> ToolCreateLevel::ItemsInScene() const {
  std::vector<engine::GameObject*> items;
  CollectItems(transform(), items);
  return items;
}

std::vector<JsItemData> ToolCreateLevel::GetListItemInScene() {
  std::vector<JsItemData> items;
  for (engine::GameObject* object : ItemsInScene()) {
    // The item component may sit on a child of the tagged object. The kind comes from that
    // component, the rest of the record from the tagged object itself.
    const ItemBase* kind = object->GetComponentInChildren<ItemBase>(true);
    if (!kind) {
      // Saving it would make up a kind: it is left out, and the designer told.
      text = "'" + object->name() + "' is tagged Item but has no item component: it is not saved";
      engine::Debug::LogError(text);
      continue;
    }
    items.push_back(JsItemData::FromObject(kind->GetItem().type, *object));
  }
  return items;
}

void ToolCreateLevel::RemoveAllItemInScene() {
  // The list of items is complete before the first is destroyed, so the walk over the children is
  // not disturbed by their removal.
  for (engine::GameObject* object : ItemsInScene()) world().DestroyImmediate(object);
}

// Gives null when there are no templates or the lookup fails, with the lookup's reason in `text`.
// The loops that load a level go on after that, so one unknown item does not stop the rest.
engine::GameObject* ToolCreateLevel::CreateItem(const JsItemData& item) {
  if (!dataTemplates) return nullptr;
  try {
    engine::GameObject* object = dataTemplates->CreateObject(item, &transform());
    HoldStill(*object);
    return object;
  } catch (const TableLookupError& e) {
    text = e.what();
    engine::Debug::LogError(text);
    return nullptr;
  }
}

// Adds to what is in the scene; callers that want only this level call RemoveAllItemInScene first.
// The level's type, name and bonus become the tool's current ones, which the next save uses.
void ToolCreateLevel::LoadItemByListItem(const JsLevelData& level) {
  typeLevel = level.typeBoss;
  nameLevel = level.name;
  scoreBonus = level.scoreBonus;
  for (const JsItemData& item : level.listItem) CreateItem(item);
}

void ToolCreateLevel::SetTextLevel(int level, const std::string& textBefore) {
  text = textBefore + " Level: " + std::to_string(level);
}

JsLevelData ToolCreateLevel::LevelInScene() {
  JsLevelData level(nameLevel, GetListItemInScene(), scoreBonus);
  level.typeBoss = typeLevel;
  return level;
}

// --- state ---------------------------------------------------------------------------------

bool ToolCreateLevel::State::operator==(const State& o) const {
  // Equal sizes are needed before the loop below may index both lists with the same i.
  if (listLevel.size() != o.listLevel.size()) return false;
  // Records do not change: the same record is the same level, and only others are compared.
  for (size_t i = 0; i < listLevel.size(); ++i)
    if (listLevel[i] != o.listLevel[i] && !(*listLevel[i] == *o.listLevel[i])) return false;
  // The scene is compared as item data, so two states are equal even if their objects were
  // destroyed and made again in between.
  return listDuplicateLevel == o.listDuplicateLevel && indexLevelEditing == o.indexLevelEditing &&
         oldLevel == o.oldLevel && index1 == o.index1 && index2 == o.index2 && scene == o.scene &&
         nameLevel == o.nameLevel && typeLevel == o.typeLevel && scoreBonus == o.scoreBonus &&
         currentModeView == o.currentModeView;
}

ToolCreateLevel::State ToolCreateLevel::Capture() {
  State s;
  // Copies pointers and not levels, so keeping many states for undo costs little per level in the
  // list.
  s.listLevel = listLevel;
  s.listDuplicateLevel = listDuplicateLevel;
  s.indexLevelEditing = indexLevelEditing;
  s.oldLevel = oldLevel;
  s.index1 = index1;
  s.index2 = index2;
  // The scene is kept as item data. Restoring makes new objects from it, so object pointers taken
  // before a Restore must not be used after it.
  s.scene = GetListItemInScene();
  s.nameLevel = nameLevel;
  s.typeLevel = typeLevel;
  s.scoreBonus = scoreBonus;
  s.currentModeView = currentModeView;
  return s;
}

// Brings back the list and the scene. RestoreScene alone does the rest without the list, for a
// caller that wants the current levels kept.
void ToolCreateLevel::Restore(const State& s) {
  listLevel = s.listLevel;
  RestoreScene(s);
}

void ToolCreateLevel::RestoreScene(const State& s) {
  listDuplicateLevel = s.listDuplicateLevel;
  indexLevelEditing = s.indexLevelEditing;
  oldLevel = s.oldLevel;
  index1 = s.index1;
  index2 = s.index2;
  RemoveAllItemInScene();
  // Goes through CreateItem, so restored items are held still like newly loaded ones. `text` is
  // not part of a State: it keeps its message unless an item here cannot be made.
  for (const JsItemData& item : s.scene) CreateItem(item);
  nameLevel = s.nameLevel;
  typeLevel = s.typeLevel;
  scoreBonus = s.scoreBonus;
  currentModeView = s.currentModeView;
}

}  // namespace quillbox
