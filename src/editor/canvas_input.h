#pragma once
// What the mouse and the selection keys do in the level between the editor's panels. A click
// places the template chosen in the palette (again at every click, until Escape), or selects the
// object under the pointer (the smallest one there); Shift or Ctrl with the click adds or takes
// away one object, and a drag from an empty place selects every object its box touches. A drag
// from a selected object moves the whole selection, snapped to the grid when asked; the arrow
// keys nudge it. The selection is copied, cut, pasted (in this level or another) and deleted.
// Each placing, drag, nudge, paste and deletion is one edit.

#include <optional>
#include <string>
#include <vector>

#include "data/level_data.h"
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

  // One frame of the left button; `pointerFree` when it is over the level, not a panel;
  // `addToSelection` while Shift or Ctrl is held.
  void Update(bool pointerFree, bool snap, float grid, bool addToSelection);

  // The selected object when exactly one is selected, -1 otherwise (a position in the scene's items).
  int selected() const { return selection_.size() == 1 ? selection_.front() : -1; }
  // Every selected position, in the scene's order.
  const std::vector<int>& selection() const { return selection_; }
  void Select(int item);
  void SelectAll(std::vector<int> items);
  // After an undo or redo: a selection past the items is cleared.
  void KeepSelectionInScene();
  engine::GameObject* SelectedObject() const;
  std::vector<engine::GameObject*> SelectedObjects() const;
  void DeleteSelection();
  // Moves the selection by (dx, dy) world units, as one edit.
  void Nudge(float dx, float dy);
  void Copy();
  void Cut();
  // The copies where the originals stood; in the level they were copied from, one grid step
  // right and down of them for each paste, so they are not hidden under the originals.
  void Paste(float grid);
  size_t copied() const { return clipboard_.size(); }

  // The template position placed by each click, -1 for none.
  int placing() const { return placeKind_; }
  void Place(int kind) { placeKind_ = kind; }

  // The box being dragged out, in world units, while there is one.
  std::optional<engine::Bounds> selectionBox() const;

  // The pointer as a world point of the main camera (z 0).
  static engine::Vector3 MouseWorld();
  // The box of an object's sprites; a small square at its position when it has none.
  static engine::Bounds BoundsOf(const engine::GameObject& object);
  static float Snap(float value, float grid);

 private:
  int HitTest(engine::Vector3 world) const;
  void PlaceAt(engine::Vector3 at);
  void StartDrag(engine::Vector3 at);
  void EndBox(bool addToSelection);
  // Which level the scene holds, to tell a paste into the level copied from.
  std::string SceneKey() const;

  ToolCreateLevel& tool_;
  EditHistory& history_;
  std::vector<int> selection_;
  int placeKind_ = -1;
  bool dragging_ = false;
  bool dragMoved_ = false;
  engine::Vector3 dragFrom_{};
  std::vector<engine::Vector3> objectsFrom_;
  std::optional<ToolCreateLevel::State> dragBefore_;
  bool boxing_ = false;
  engine::Vector3 boxFrom_{}, boxTo_{};
  std::vector<JsItemData> clipboard_;
  std::string copiedFrom_;
  int pastes_ = 0;  // pastes into the level copied from since the copy
};

}  // namespace quillbox
