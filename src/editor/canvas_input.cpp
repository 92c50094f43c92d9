/*
 * Turns the left mouse button and the selection commands into changes of the scene. A press in
 * Update places an object, starts a box, toggles an object or starts a drag; box and drag then
 * live in members over the following frames until the button is up. The selection is a list of
 * positions in ItemsInScene, looked up anew at each use, so whatever adds or removes objects has
 * to keep it in step. Single-step changes run inside EditHistory::Edit, while a drag captures the
 * state at its start and commits it at release.
 */
#include "editor/canvas_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "level_objects/item_base.h"

namespace quillbox {

namespace {

// A world coordinate as the status line shows it.
std::string Units(float v) {
  // snprintf cuts a very long number to the buffer instead of writing past it.
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string Count(size_t n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

// Touching edges count as overlap, and z is ignored: 0 to 2 meets 2 to 4.
bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
  return a.min().x <= b.max().x && b.min().x <= a.max().x && a.min().y <= b.max().y && b.min().y <= a.max().y;
}

}  // namespace

// Rounds to the nearest multiple: 0.4 on a grid of 0.25 is 1.6 steps, so 2, giving 0.5. A grid of
// zero or less leaves the value alone and avoids the division.
float CanvasInput::Snap(float value, float grid) { return grid > 0 ? std::round(value / grid) * grid : value; }

engine::Bounds CanvasInput::BoundsOf(const engine::GameObject& object) {
  bool any = false;
  engine::Vector3 lo{}, hi{};
  for (const auto* r : object.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    const engine::Bounds b = r->bounds();
    // A sprite without width and height would only stretch the box to its position; one with
    // either of them still counts.
    if (b.size.x <= 0 && b.size.y <= 0) continue;
    const engine::Vector3 bl = b.min(), bh = b.max();
    // The first box is taken as it is: merged with the initial zeros, it would always reach to the
    // world's origin.
    lo = any ? engine::Vector3{std::min(lo.x, bl.x), std::min(lo.y, bl.y), 0} : bl;
    hi = any ? engine::Vector3{std::max(hi.x, bh.x), std::max(hi.y, bh.y), 0} : bh;
    any = true;
  }
  if (!any) {
    const engine::Vector3 p = object.transform().position();
    // Gives an object without visible sprites a box that HitTest and a selection box can still
    // find.
    return {p, {0.5f, 0.5f, 0}};
  }
  return engine::Bounds::FromMinMax(lo, hi);
}

engine::Vector3 CanvasInput::MouseWorld() {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vector2 m = engine::Input::mousePosition();
  // Without a camera the pointer's pixels are returned unchanged.
  if (!camera) return {m.x, m.y, 0};
  engine::Vector3 p = camera->ScreenToWorldPoint({m.x, m.y, 0});
  // PlaceAt may use this point directly as a position, so the camera's depth must not remain in
  // it.
  p.z = 0;
  return p;
}

int CanvasInput::HitTest(engine::Vector3 p) const {
  const auto items = tool_.ItemsInScene();
  int best = -1;
  float bestArea = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const engine::Bounds b = BoundsOf(*items[i]);
    if (!b.Contains(p)) continue;
    // The smallest box under the pointer: a star in front of the ground is what is meant.
    const float area = b.size.x * b.size.y;
    // With equal areas the later item wins: of two same-sized objects at positions 3 and 7, 7 is
    // chosen.
    if (best < 0 || area <= bestArea) {
      best = static_cast<int>(i);
      bestArea = area;
    }
  }
  return best;
}

void CanvasInput::Select(int item) {
  selection_.clear();
  if (item >= 0) selection_.push_back(item);
}

// Sorting comes first because unique only drops equal neighbours: {4, -1, 2, 4} ends as {2, 4}. No
// negative position may stay, since SelectedObjects checks only the upper end before indexing.
void CanvasInput::SelectAll(std::vector<int> items) {
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  items.erase(std::remove_if(items.begin(), items.end(), [](int i) { return i < 0; }), items.end());
  selection_ = std::move(items);
}

engine::GameObject* CanvasInput::SelectedObject() const {
  const auto objects = SelectedObjects();
  return objects.size() == 1 ? objects.front() : nullptr;
}

// Positions past the end are skipped, so the result can be shorter than the selection. The
// pointers are for use at once: deleting objects or restoring the scene can end their life.
std::vector<engine::GameObject*> CanvasInput::SelectedObjects() const {
  const auto items = tool_.ItemsInScene();
  std::vector<engine::GameObject*> objects;
  for (int i : selection_)
    if (i < static_cast<int>(items.size())) objects.push_back(items[static_cast<size_t>(i)]);
  return objects;
}

void CanvasInput::KeepSelectionInScene() {
  // An object undone away is not selected; another in its place must not be (Delete would take it).
  const int count = static_cast<int>(tool_.ItemsInScene().size());
  // One position past the end drops the whole selection: with 5 items left, {2, 6} becomes empty
  // while {2, 4} stays.
  if (std::any_of(selection_.begin(), selection_.end(), [&](int i) { return i >= count; })) selection_.clear();
}

// Both index and name count, so after a rename Paste treats the scene as another level.
std::string CanvasInput::SceneKey() const { return std::to_string(tool_.indexLevelEditing) + "/" + tool_.nameLevel; }

void CanvasInput::DeleteSelection() {
  // All objects are looked up before the first is destroyed, as each removal can shift the
  // positions behind it.
  const auto objects = SelectedObjects();
  if (objects.empty()) {
    tool_.text = "Delete: nothing is selected";
    return;
  }
  history_.Edit([&] {
    for (engine::GameObject* object : objects) object->world().DestroyImmediate(object);
  });
  tool_.text = "Deleted " + Count(objects.size(), "object");
  engine::Trace::Emit("editor", {{"action", "delete_objects"}, {"count", objects.size()}});
  // The old positions would now name other objects or none.
  selection_.clear();
}

void CanvasInput::Nudge(float dx, float dy) {
  const auto objects = SelectedObjects();
  if (objects.empty()) return;
  history_.Edit([&] {
    for (engine::GameObject* object : objects) {
      const engine::Vector3 p = object->transform().localPosition();
      // The same offset for each object keeps their spacing, and z is left as it was.
      object->transform().SetLocalPosition({p.x + dx, p.y + dy, p.z});
    }
  });
  const engine::Vector3 at = objects.front()->transform().localPosition();
  tool_.text = "Nudged " + Count(objects.size(), "object") +
               (objects.size() == 1 ? " to " + Units(at.x) + ", " + Units(at.y) : "");
  engine::Trace::Emit("editor", {{"action", "nudge"}, {"count", objects.size()}, {"dx", dx}, {"dy", dy}});
}

// Stores item data rather than pointers, so the copies outlive their objects and a change of
// level. With nothing selected, the earlier copies are kept.
void CanvasInput::Copy() {
  const auto objects = SelectedObjects();
  if (objects.empty()) {
    tool_.text = "Copy: nothing is selected";
    return;
  }
  clipboard_.clear();
  for (const engine::GameObject* object : objects) {
    const ItemBase* kind = object->GetComponentInChildren<ItemBase>(true);
    // An object without an ItemBase has no type to store and is left out, so the count can be
    // lower than the selection's.
    if (kind) clipboard_.push_back(JsItemData::FromObject(kind->GetItem().type, *object));
  }
  copiedFrom_ = SceneKey();
  pastes_ = 0;
  tool_.text = "Copied " + Count(clipboard_.size(), "object") + ": Ctrl+V pastes them, here or in another level";
  engine::Trace::Emit("editor", {{"action", "copy"}, {"count", clipboard_.size()}});
}

void CanvasInput::Cut() {
  Copy();
  if (!clipboard_.empty()) DeleteSelection();
  // Pasted back where they were cut from, they stand where they stood.
  pastes_ = -1;
}

void CanvasInput::Paste(float grid) {
  if (clipboard_.empty()) {
    tool_.text = "Paste: nothing is copied";
    return;
  }
  const bool sameLevel = SceneKey() == copiedFrom_;
  // With a grid of 0.5, pastes after a copy are shifted by 0.5, 1.0 and so on; after a cut, by 0
  // and then 0.5. In another level the shift is 0 and the count stands still.
  if (sameLevel) ++pastes_;
  const float step = sameLevel ? static_cast<float>(pastes_) * grid : 0;
  const size_t first = tool_.ItemsInScene().size();
  size_t made = 0;
  history_.Edit([&] {
    // Each item is a copy by value, so the shift does not pile up in the clipboard.
    for (JsItemData item : clipboard_) {
      item.localPosition.x += step;
      item.localPosition.y -= step;
      if (tool_.CreateItem(item)) ++made;
    }
  });
  std::vector<int> pasted;
  // Relies on new items standing last in ItemsInScene: with 10 before and 3 made, 10, 11 and 12
  // are selected. Items that could not be created are not counted.
  for (size_t i = 0; i < made; ++i) pasted.push_back(static_cast<int>(first + i));
  SelectAll(std::move(pasted));
  tool_.text = "Pasted " + Count(made, "object");
  engine::Trace::Emit("editor", {{"action", "paste"}, {"count", made}, {"offset", step}});
}

std::optional<engine::Bounds> CanvasInput::selectionBox() const {
  if (!boxing_) return std::nullopt;
  // Sorted per axis, so the drag may go any way: from (3, 1) to (1, 4) gives (1, 1) and (3, 4).
  const engine::Vector3 lo{std::min(boxFrom_.x, boxTo_.x), std::min(boxFrom_.y, boxTo_.y), 0};
  const engine::Vector3 hi{std::max(boxFrom_.x, boxTo_.x), std::max(boxFrom_.y, boxTo_.y), 0};
  return engine::Bounds::FromMinMax(lo, hi);
}

void CanvasInput::PlaceAt(engine::Vector3 at) {
  const int kind = placeKind_;
  history_.Edit([&] {
    // When no object is created, scene, selection and status text stay as they are.
    if (engine::GameObject* object = tool_.CreateNewObjectItemByType(kind)) {
      object->transform().SetLocalPosition(at);
      Select(static_cast<int>(tool_.ItemsInScene().size()) - 1);
      tool_.text = "Placed " + object->name() + " at " + Units(at.x) + ", " + Units(at.y) + " (Escape stops placing)";
      engine::Trace::Emit("editor", {{"action", "place"}, {"kind", object->name()}, {"x", at.x}, {"y", at.y}});
    }
  });
}

// Start positions are stored in the order of SelectedObjects, which Update relies on to pair them
// up again. The state is captured before anything moves, as it becomes the undo side of the drag.
void CanvasInput::StartDrag(engine::Vector3 at) {
  dragging_ = true;
  dragMoved_ = false;
  dragFrom_ = at;
  objectsFrom_.clear();
  for (const engine::GameObject* object : SelectedObjects())
    objectsFrom_.push_back(object->transform().localPosition());
  dragBefore_ = tool_.Capture();
}

void CanvasInput::EndBox(bool addToSelection) {
  // Must be read before `boxing_` is cleared, since selectionBox returns nothing afterwards.
  const engine::Bounds box = *selectionBox();
  boxing_ = false;
  // Objects already selected may be added twice here; SelectAll removes the doubles. Without the
  // key, an empty box clears the selection.
  std::vector<int> chosen = addToSelection ? selection_ : std::vector<int>{};
  const auto items = tool_.ItemsInScene();
  for (size_t i = 0; i < items.size(); ++i)
    if (Overlap(box, BoundsOf(*items[i]))) chosen.push_back(static_cast<int>(i));
  SelectAll(std::move(chosen));
  tool_.text = selection_.empty() ? "Nothing selected" : "Selected " + Count(selection_.size(), "object");
  engine::Trace::Emit("editor", {{"action", "select"},
                                 {"count", selection_.size()},
                                 {"box", {box.min().x, box.min().y, box.max().x, box.max().y}}});
}

void CanvasInput::Update(bool pointerFree, bool snap, float grid, bool addToSelection) {
  using engine::Input;
  if (Input::GetMouseButtonDown(0) && pointerFree) {
    const engine::Vector3 p = MouseWorld();
    if (placeKind_ >= 0) {
      PlaceAt(snap ? engine::Vector3{Snap(p.x, grid), Snap(p.y, grid), 0} : p);
      return;
    }
    const int hit = HitTest(p);
    const bool isSelected = std::find(selection_.begin(), selection_.end(), hit) != selection_.end();
    if (hit < 0) {
      // From an empty place: a box of what to select.
      boxing_ = true;
      boxFrom_ = boxTo_ = p;
      return;
    }
    if (addToSelection) {
      std::vector<int> chosen = selection_;
      if (isSelected)
        chosen.erase(std::find(chosen.begin(), chosen.end(), hit));
      else
        chosen.push_back(hit);
      SelectAll(std::move(chosen));
      tool_.text = "Selected " + Count(selection_.size(), "object");
      return;
    }
    // Pressing on an object that is already selected keeps the group, so the drag moves all of it.
    if (!isSelected) Select(hit);
    StartDrag(p);
    return;
  }
  // `pointerFree` matters only at the press: a box or drag goes on when the pointer crosses a
  // panel.
  if (boxing_) {
    boxTo_ = MouseWorld();
    if (!Input::GetMouseButton(0)) EndBox(addToSelection);
    return;
  }
  if (!dragging_) return;
  const auto objects = SelectedObjects();
  // Objects and start positions are paired by index, so a changed count ends the drag.
  if (objects.empty() || objects.size() != objectsFrom_.size()) {
    dragging_ = false;
    return;
  }
  if (Input::GetMouseButton(0)) {
    // Measured from the start of the drag, not from the last frame, so rounding does not add up.
    engine::Vector3 delta = MouseWorld() - dragFrom_;
    // The distance is snapped, not the position: on a grid of 0.5, an object at 0.1 dragged by 0.6
    // moves 0.5 and ends at 0.6.
    if (snap) delta = {Snap(delta.x, grid), Snap(delta.y, grid), 0};
    // Once moved, a distance of zero is applied too, so objects can be dragged back to their
    // start.
    if (delta.x != 0 || delta.y != 0 || dragMoved_) {
      for (size_t i = 0; i < objects.size(); ++i)
        objects[i]->transform().SetLocalPosition(
            {objectsFrom_[i].x + delta.x, objectsFrom_[i].y + delta.y, objectsFrom_[i].z});
      dragMoved_ = true;
    }
  } else {
    dragging_ = false;
    // Commit drops a state equal to the present one, so a plain click leaves no undo step.
    if (dragBefore_) history_.Commit(std::move(*dragBefore_));
    dragBefore_.reset();
    if (dragMoved_) {
      const engine::Vector3 at = objects.front()->transform().localPosition();
      tool_.text = objects.size() == 1 ? "Moved " + objects.front()->name() + " to " + Units(at.x) + ", " + Units(at.y)
                                       : "Moved " + Count(objects.size(), "object");
      engine::Trace::Emit(
          "editor",
          {{"action", "move"}, {"item", selection_.front() + 1}, {"count", objects.size()}, {"x", at.x}, {"y", at.y}});
    }
  }
}

}  // namespace quillbox
