#pragma once
// The editor's left panel: the level file's levels with their labels (positions, or counts of
// stars, lives or specials), and the operations on the list at the chosen position -- view,
// edit, back, duplicate, delete, rename all, swap -- with reload, undo, redo and the saves.

#include <string>

#include "editor/editor_widgets.h"

namespace quillbox {

class LevelEditorWindow;

class LevelListPanel {
 public:
  explicit LevelListPanel(LevelEditorWindow& window) : window_(window) {}
  void Draw(const PanelRect& area);

 private:
  LevelEditorWindow& window_;
  bool scrollToPosition_ = false;  // the list shows the typed position at the next frame
  std::string elsewhere_;          // the file of "Save elsewhere"
};

}  // namespace quillbox
