#include "editor/edit_history.h"

#include <filesystem>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/platform/trace.h"

namespace quillbox {

void EditHistory::Commit(ToolCreateLevel::State before) {
  if (before == tool_.Capture()) return;
  undo_.push_back(std::move(before));
  if (undo_.size() > kMaxUndo) undo_.erase(undo_.begin());
  redo_.clear();
  KeepUnsaved();
}

bool EditHistory::Undo() {
  if (undo_.empty()) {
    tool_.text = "Nothing to undo";
    return false;
  }
  redo_.push_back(tool_.Capture());
  tool_.Restore(undo_.back());
  undo_.pop_back();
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
  undo_.push_back(tool_.Capture());
  tool_.Restore(redo_.back());
  redo_.pop_back();
  KeepUnsaved();
  tool_.text = "Redone; the file changes with the next save";
  engine::Trace::Emit("editor", {{"action", "redo"}, {"left", redo_.size()}});
  return true;
}

void EditHistory::KeepUnsaved() {
  const std::vector<JsLevelData> levels = tool_.Levels();
  const JsLevelData scene = tool_.LevelInScene();
  const int editing = tool_.indexLevelEditing;
  const bool sceneSaved = scene.listItem.empty() || (editing >= 0 && editing < static_cast<int>(levels.size()) &&
                                                     levels[static_cast<size_t>(editing)] == scene);
  std::error_code ignored;
  unsaved_ = !(levels == inFile_ && sceneSaved);
  if (!unsaved_) {
    std::filesystem::remove(UnsavedFile(), ignored);
    return;
  }
  std::vector<JsLevelData> kept = levels;
  if (!sceneSaved) kept.push_back(scene);
  try {
    engine::Files::WriteAllTextAtomic(UnsavedFile(), LevelDataFile::Write(JsAllDataLevel(std::move(kept))));
  } catch (const engine::FieldError& e) {
    engine::Debug::LogError(std::string("Unsaved edits could not be kept: ") + e.what());
  }
}

}  // namespace quillbox
