#pragma once
// The editor's inspectors, drawn from the records' field declarations: the level's own values
// (name, boss kind, bonus) and the selected object (position, scale, rotation, the movement
// settings of a mover, the special item of a carrier), each with the label, unit and range its
// field declares. A typed value out of range is not taken: the status line and the trace say
// why. A typed field is one edit from taking it to letting it go; a choice, tick or step button
// one edit by itself.

#include <optional>

#include "editor/tool_create_level.h"
#include "engine/ui/field_inspector.h"

namespace engine {
class GameObject;
}

namespace quillbox {

class LevelEditorWindow;

class InspectorPanel {
 public:
  explicit InspectorPanel(LevelEditorWindow& window) : window_(window) {}

  void DrawLevel();
  void DrawSelected();

 private:
  // Takes what one Draw did into the history: `write` puts the edited copy in place.
  template <class F>
  void Take(const engine::InspectorEdits& edits, F&& write);

  LevelEditorWindow& window_;
  engine::FieldInspector level_, item_;
  std::optional<ToolCreateLevel::State> fieldBefore_;  // the edit of the typed field being edited
  const engine::GameObject* shown_ = nullptr;          // the object the item inspector showed last
  int shownItem_ = -1;
};

}  // namespace quillbox
