#pragma once
// Saving from the editor: over the level in the scene (or the list's position), as a new last
// level, or renaming every level. What the file would hold after the save is checked first;
// problems, or a file that did not parse when it was read, wait for "Save anyway" in the
// "Save?" dialog.

#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "editor/tool_create_level.h"

namespace quillbox {

class LevelSaving {
 public:
  enum class Kind { None, Over, New, RenameAll };

  // `position` is the list's position, 1-based as shown; a new level moves it to itself.
  LevelSaving(ToolCreateLevel& tool, EditHistory& history, int& position)
      : tool_(tool), history_(history), position_(position) {}

  // Saves at once when the checks pass and the file may be replaced; else asks.
  void Request(Kind kind);
  // The "Save?" dialog while a save waits.
  void DrawConfirm();
  bool waiting() const { return pending_ != Kind::None; }
  // Save over goes to the level in the scene when it came from the list, else to the position.
  int OverTarget() const;
  // What a save of `kind` writes, naming the level: "the scene (A) over level 3 (B)".
  std::string Describe(Kind kind) const;

 private:
  void Run(Kind kind);

  ToolCreateLevel& tool_;
  EditHistory& history_;
  int& position_;
  Kind pending_ = Kind::None;
  std::vector<std::string> problems_;
};

}  // namespace quillbox
