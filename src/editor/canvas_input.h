#pragma once
// What the mouse does in the level between the editor's panels: a click places the template
// chosen in the palette, or selects the object under the pointer (the smallest one there), and
// a drag moves the selection, snapped to the grid when asked. Each placing, drag and deletion is
// one edit.

#include <optional>

#include "editor/edit_history.h"
#include "editor/tool_create_level.h"
#include "engine/base/math.h"
#include "engine/render/bounds.h"

namespace engine {
class GameObject;
}

namespace quillbox {

class CanvasInput {
 public:
  CanvasInput(ToolCreateLevel& tool, EditHistory& history) : tool_(tool), history_(history) {}

  // One frame of the left button; `pointerFree` when it is over the level, not a panel.
  void Update(bool pointerFree, bool snap, float grid);

  // The selection: a position in the scene's items, -1 for none.
  int selected() const { return selected_; }
  void Select(int item) { selected_ = item; }
  // After an undo or redo: a selection past the items is cleared.
  void KeepSelectionInScene();
  engine::GameObject* SelectedObject() const;
  void DeleteSelection();

  // The template position placed by the next click, -1 for none.
  int placing() const { return placeKind_; }
  void Place(int kind) { placeKind_ = kind; }

  // The pointer as a world point of the main camera (z 0).
  static engine::Vector3 MouseWorld();
  // The box of an object's sprites; a small square at its position when it has none.
  static engine::Bounds BoundsOf(const engine::GameObject& object);
  static float Snap(float value, float grid);

 private:
  int HitTest(engine::Vector3 world) const;

  ToolCreateLevel& tool_;
  EditHistory& history_;
  int selected_ = -1;
  int placeKind_ = -1;
  bool dragging_ = false;
  bool dragMoved_ = false;
  engine::Vector3 dragFrom_{}, objectFrom_{};
  std::optional<ToolCreateLevel::State> dragBefore_;
};

}  // namespace quillbox
