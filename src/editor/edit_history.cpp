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

std::vector<JsLevelData> EditHistory::Unsaved(bool& any) const {
  std::vector<JsLevelData> levels = tool_.Levels();
  const JsLevelData scene = tool_.LevelInScene();
  const int editing = tool_.indexLevelEditing;
  const bool sceneSaved = scene.listItem.empty() || (editing >= 0 && editing < static_cast<int>(levels.size()) &&
                                                     levels[static_cast<size_t>(editing)] == scene);
  any = !(levels == inFile_ && sceneSaved);
  if (!sceneSaved) levels.push_back(scene);
  return levels;
}

void EditHistory::KeepUnsaved() {
  std::vector<JsLevelData> kept = Unsaved(unsaved_);
  std::error_code ignored;
  if (!unsaved_) {
    if (!std::filesystem::is_directory(UnsavedFile(), ignored)) std::filesystem::remove(UnsavedFile(), ignored);
    keepFailed_.clear();
    return;
  }
  std::string why;
  try {
    if (!engine::Files::WriteAllTextAtomic(UnsavedFile(), LevelDataFile::Write(JsAllDataLevel(std::move(kept)))))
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
  keepFailed_ = why;
  tool_.text = "Unsaved edits are not kept (" + why + "): save, or Save elsewhere";
  if (first) engine::Debug::LogError(tool_.text);
}

bool EditHistory::SaveElsewhere(const std::string& file) {
  bool any = false;
  std::vector<JsLevelData> levels = Unsaved(any);
  if (file.empty() || engine::Files::IsDirectory(file)) {
    tool_.text = "Not saved elsewhere: name a file, not a folder";
    return false;
  }
  std::string out;
  try {
    out = LevelDataFile::Write(JsAllDataLevel(std::move(levels)));
  } catch (const engine::FieldError& e) {
    tool_.text = std::string("Not saved elsewhere: ") + e.what();
    return false;
  }
  const size_t slash = file.find_last_of('/');
  if (slash != std::string::npos && slash > 0) engine::Files::CreateDirectories(file.substr(0, slash));
  if (!engine::Files::WriteAllTextAtomic(file, out)) {
    tool_.text = "Not saved elsewhere: " + file + " could not be written";
    return false;
  }
  tool_.text = "Saved the list" + std::string(any ? " with every unsaved edit" : "") + " to " + file +
               " (open it with --levels)";
  engine::Trace::Emit("editor", {{"action", "save_elsewhere"}, {"levels", tool_.listLevel.size()}});
  return true;
}

}  // namespace quillbox
