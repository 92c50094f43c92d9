/*
 * Keeps the undo and redo steps of the level list and the scene, and a file holding edits not yet
 * saved. Commit stores only the run of list records that changed, with the scene before and after;
 * Undo and Redo exchange that run, restore the scene and move the step to the other stack. Each
 * such change ends in KeepUnsaved, which compares with `inFile_` and removes, writes or postpones
 * the file. A postponed write needs a later call of FlushUnsaved.
 */
#include "editor/edit_history.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/platform/trace.h"

namespace quillbox {

namespace {
using Records = std::vector<ToolCreateLevel::Record>;

// Replaces `count` records at `from` with `with` (clamped to the list: a save may have added a
// level at the end since).
void Replace(Records& list, size_t from, size_t count, const Records& with) {
  // `from` is clamped first, or the subtraction below could wrap around. With 5 records, `from` 4
  // and `count` 3, one record is erased.
  from = std::min(from, list.size());
  count = std::min(count, list.size() - from);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from),
             list.begin() + static_cast<std::ptrdiff_t>(from + count));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(from), with.begin(), with.end());
}
}  // namespace

// `before` must have been captured ahead of the edit; the present state is taken as its result.
// Without a difference the redo steps survive.
void EditHistory::Commit(ToolCreateLevel::State before) {
  ToolCreateLevel::State after = tool_.Capture();
  if (before == after) return;
  // The list's change: what lies between the records both ends still share.
  const Records& a = before.listLevel;
  // For A B C turned into A X C, head and tail are both 1, so the step holds B as removed and X as
  // inserted.
  const Records& b = after.listLevel;
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  // The tail stops where the head ended, so no record is counted twice: A A cut to A gives head 1,
  // tail 0 and one A removed.
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  Step step;
  step.from = head;
  step.removed.assign(a.begin() + static_cast<std::ptrdiff_t>(head), a.end() - static_cast<std::ptrdiff_t>(tail));
  step.inserted.assign(b.begin() + static_cast<std::ptrdiff_t>(head), b.end() - static_cast<std::ptrdiff_t>(tail));
  // Not kept: the list's capacity alone would be the size of the file.
  Records().swap(before.listLevel);
  // `a` and `b` refer to these lists, so the step's runs have to be copied out before this.
  Records().swap(after.listLevel);
  step.before = std::move(before);
  step.after = std::move(after);
  undo_.push_back(std::move(step));
  if (undo_.size() > kMaxUndo) undo_.erase(undo_.begin());
  // Redo steps belong to the state before this edit and would no longer fit the list.
  redo_.clear();
  KeepUnsaved();
}

bool EditHistory::Undo() {
  if (undo_.empty()) {
    tool_.text = "Nothing to undo";
    return false;
  }
  Step step = std::move(undo_.back());
  undo_.pop_back();
  // The run this step inserted gives way to the one it removed; Redo does the reverse at the same
  // place.
  Replace(tool_.listLevel, step.from, step.inserted.size(), step.removed);
  tool_.RestoreScene(step.before);
  redo_.push_back(std::move(step));
  KeepUnsaved();
  tool_.text = "Undone (" + std::to_string(undo_.size()) + " more to undo); the file changes with the next save";
  engine::Trace::Emit("editor", {{"action", "undo"}, {"left", undo_.size()}});
  return true;
}

bool EditHistory::Redo() {
  if (redo_.empty()) {
    tool_.text = "Nothing to redo";
    return false;
  }
  Step step = std::move(redo_.back());
  redo_.pop_back();
  Replace(tool_.listLevel, step.from, step.removed.size(), step.inserted);
  tool_.RestoreScene(step.after);
  undo_.push_back(std::move(step));
  KeepUnsaved();
  tool_.text = "Redone; the file changes with the next save";
  engine::Trace::Emit("editor", {{"action", "redo"}, {"left", redo_.size()}});
  return true;
}

bool EditHistory::SceneSaved() const {
  const JsLevelData scene = tool_.LevelInScene();
  const int editing = tool_.indexLevelEditing;
  // An empty scene counts as saved, having nothing to lose. The index is checked before use
  // because a scene outside the list has a negative one.
  return scene.listItem.empty() || (editing >= 0 && editing < static_cast<int>(tool_.listLevel.size()) &&
                                    *tool_.listLevel[static_cast<size_t>(editing)] == scene);
}

bool EditHistory::ComputeUnsaved() const {
  const Records& list = tool_.listLevel;
  if (list.size() != inFile_.size()) return true;
  // Order counts, so a moved level is unsaved. The records are compared as pointers first, which
  // spares comparing the contents of shared ones.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] != inFile_[i] && !(*list[i] == *inFile_[i])) return true;
  return !SceneSaved();
}

std::vector<JsLevelData> EditHistory::Unsaved() const {
  std::vector<JsLevelData> levels = tool_.Levels();
  // A changed scene is added at the end, beside the list's older form of that level: 12 levels
  // become 13.
  if (!SceneSaved()) levels.push_back(tool_.LevelInScene());
  return levels;
}

void EditHistory::KeepUnsaved() {
  unsaved_ = ComputeUnsaved();
  if (!unsaved_) {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing, and a folder of that name is left
    // alone.
    if (!std::filesystem::is_directory(UnsavedFile(), ignored)) std::filesystem::remove(UnsavedFile(), ignored);
    keepFailed_.clear();
    writePending_ = false;
    return;
  }
  writePending_ = true;
  // Short lists are written at once; longer ones wait until a second has passed since the last
  // write.
  FlushUnsaved(tool_.listLevel.size() < kLevelsForDeferredKeep);
}

void EditHistory::FlushUnsaved(bool now) {
  if (!writePending_) return;
  // Returning here leaves `writePending_` set, so a later call still writes.
  if (!now && std::chrono::steady_clock::now() - lastWrite_ < std::chrono::seconds(1)) return;
  WriteUnsaved();
}

void EditHistory::WriteUnsaved() {
  writePending_ = false;
  lastWrite_ = std::chrono::steady_clock::now();
  std::string why;
  try {
    if (!engine::Files::WriteAllTextAtomic(UnsavedFile(), LevelDataFile::Write(JsAllDataLevel(Unsaved()))))
      why = UnsavedFile() + " could not be written";
  } catch (const engine::FieldError& e) {
    why = e.what();
  }
  if (why.empty()) {
    keepFailed_.clear();
    return;
  }
  // Closing now would lose them: said where the designer looks, with the way out.
  const bool first = keepFailed_.empty();
  // The status text is set at each failure, but the log gets only the first until a write succeeds
  // or nothing is unsaved.
  keepFailed_ = why;
  tool_.text = "Unsaved edits are not kept (" + why + "): save, or Save elsewhere";
  if (first) engine::Debug::LogError(tool_.text);
}

bool EditHistory::SaveElsewhere(const std::string& file) {
  const bool any = ComputeUnsaved();
  std::vector<JsLevelData> levels = Unsaved();
  if (file.empty() || engine::Files::IsDirectory(file)) {
    tool_.text = "Not saved elsewhere: name a file, not a folder";
    return false;
  }
  std::string out;
  try {
    // The whole text is made before any folder or file is touched, so a level that cannot be
    // written leaves an existing file as it was.
    out = LevelDataFile::Write(JsAllDataLevel(std::move(levels)));
  } catch (const engine::FieldError& e) {
    tool_.text = std::string("Not saved elsewhere: ") + e.what();
    return false;
  }
  const size_t slash = file.find_last_of('/');
  // "maps/a.json" creates "maps"; "a.json" and "/a.json" name no folder to create.
  if (slash != std::string::npos && slash > 0) engine::Files::CreateDirectories(file.substr(0, slash));
  if (!engine::Files::WriteAllTextAtomic(file, out)) {
    tool_.text = "Not saved elsewhere: " + file + " could not be written";
    return false;
  }
  // `inFile_` and `unsaved_` are not changed, so the edits still count as unsaved.
  tool_.text = "Saved the list" + std::string(any ? " with every unsaved edit" : "") + " to " + file +
               " (open it with --levels)";
  engine::Trace::Emit("editor", {{"action", "save_elsewhere"}, {"levels", tool_.listLevel.size()}});
  return true;
}

}  // namespace quillbox
