#pragma once
// The editor's undo and redo of every edit of the level list and the scene, and the file of
// edits not saved yet: while the level file lacks something the editor holds, it is kept beside
// the file as "<file>.unsaved" (a level file of the list, the level in the scene last), so that
// closing the editor loses nothing; the file goes once the level file holds everything.

#include <string>
#include <utility>
#include <vector>

#include "data/level_data.h"
#include "editor/tool_create_level.h"

namespace quillbox {

class EditHistory {
 public:
  static constexpr size_t kMaxUndo = 200;

  explicit EditHistory(ToolCreateLevel& tool) : tool_(tool) {}

  // Every change of the level list or the scene goes through Edit, so that it can be undone.
  template <class F>
  void Edit(F&& change) {
    ToolCreateLevel::State before = tool_.Capture();
    change();
    Commit(std::move(before));
  }
  // An edit that began at `before` (a drag, a field from taking it to letting it go) has ended;
  // nothing is kept when nothing changed.
  void Commit(ToolCreateLevel::State before);
  bool Undo();
  bool Redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  std::vector<ToolCreateLevel::State>& undo() { return undo_; }
  std::vector<ToolCreateLevel::State>& redo() { return redo_; }

  // The levels as the level file held them when it was last read or written.
  const std::vector<JsLevelData>& inFile() const { return inFile_; }
  void SetInFile(std::vector<JsLevelData> levels) { inFile_ = std::move(levels); }
  // Writes or removes the unsaved-edits file, after anything that may have changed what the
  // file lacks.
  void KeepUnsaved();
  bool unsaved() const { return unsaved_; }
  // Why the unsaved-edits file could not be written last time; empty when it was (or none is needed).
  const std::string& keepFailed() const { return keepFailed_; }
  // Writes what the unsaved-edits file holds (the list, the scene last when it is not in the
  // list) to `file`, for a level file's folder the editor cannot write; false, told in the status
  // line, when it could not.
  bool SaveElsewhere(const std::string& file);
  std::string UnsavedFile() const { return tool_.LevelFile() + ".unsaved"; }

 private:
  ToolCreateLevel& tool_;
  std::vector<ToolCreateLevel::State> undo_, redo_;
  // The list as the unsaved-edits file would hold it; `any` when the level file lacks something.
  std::vector<JsLevelData> Unsaved(bool& any) const;

  bool unsaved_ = false;
  std::string keepFailed_;
  std::vector<JsLevelData> inFile_;
};

}  // namespace quillbox
