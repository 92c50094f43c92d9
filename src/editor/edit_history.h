#pragma once
// The editor's undo and redo of every edit of the level list and the scene, and the file of
// edits not saved yet: while the level file lacks something the editor holds, it is kept beside
// the file as "<file>.unsaved" (a level file of the list, the level in the scene last), so that
// closing the editor loses nothing; the file goes once the level file holds everything.
//
// A step holds what the edit changed: the positions of the list it replaced (records are shared,
// never copied) and the scene before and after. Its cost follows the edit, not the file.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "data/level_data.h"
#include "editor/tool_create_level.h"

namespace quillbox {

class EditHistory {
 public:
  static constexpr size_t kMaxUndo = 200;
  // From this many levels on, the unsaved-edits file (the whole list) is written at most once a
  // second and whenever the editor closes, leaves for a play-test or is sent away; smaller files
  // are written after every edit.
  static constexpr size_t kLevelsForDeferredKeep = 1000;

  // One edit: the records at `from` were `removed` and became `inserted`; the rest of the
  // editor's state (the scene, its values, the pending positions) is `before` and `after`, their
  // lists left empty.
  struct Step {
    size_t from = 0;
    std::vector<ToolCreateLevel::Record> removed, inserted;
    ToolCreateLevel::State before, after;
  };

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
  std::vector<Step>& undo() { return undo_; }
  std::vector<Step>& redo() { return redo_; }

  // The levels as the level file held them when it was last read or written.
  const std::vector<ToolCreateLevel::Record>& inFile() const { return inFile_; }
  void SetInFile(std::vector<ToolCreateLevel::Record> levels) { inFile_ = std::move(levels); }
  // After anything that may have changed what the file lacks: works out whether anything is
  // unsaved, removes the unsaved-edits file when nothing is, and writes it (now, or soon for a
  // large file: FlushUnsaved).
  void KeepUnsaved();
  // Writes the unsaved-edits file if it waits to be written: `now`, or when a second has passed
  // since the last write.
  void FlushUnsaved(bool now);
  bool unsaved() const { return unsaved_; }
  std::string UnsavedFile() const { return tool_.LevelFile() + ".unsaved"; }
  // Why the unsaved-edits file could not be written last time; empty when it was (or none is needed).
  const std::string& keepFailed() const { return keepFailed_; }
  // Writes what the unsaved-edits file holds (the list, the scene last when it is not in the
  // list) to `file`, for a level file's folder the editor cannot write; false, told in the status
  // line, when it could not.
  bool SaveElsewhere(const std::string& file);

 private:
  // The level file lacks something the editor holds.
  bool ComputeUnsaved() const;
  // The list as the unsaved-edits file holds it.
  std::vector<JsLevelData> Unsaved() const;
  bool SceneSaved() const;
  void WriteUnsaved();

  ToolCreateLevel& tool_;
  std::vector<Step> undo_, redo_;
  bool unsaved_ = false;
  bool writePending_ = false;
  std::chrono::steady_clock::time_point lastWrite_{};
  std::string keepFailed_;
  std::vector<ToolCreateLevel::Record> inFile_;
};

}  // namespace quillbox
