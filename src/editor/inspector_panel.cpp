/*
 * Draws the level's values and the selected object from copies made afresh each frame, and writes
 * a copy back when the user changes something. DrawLevel and DrawSelected both hand the
 * inspector's result to Take, which decides what becomes a step of the undo history and what waits
 * for the field to be let go. The tool and the scene hold the real values; between frames this
 * class remembers the state before a typed edit and which object was shown last.
 */
#include "editor/inspector_panel.h"

#include <imgui.h>

#include <string>

#include "data/movement_settings.h"
#include "data/special_item_carrier.h"
#include "editor/editor_widgets.h"
#include "editor/level_editor_window.h"
#include "engine/core/game_object.h"
#include "engine/platform/trace.h"
#include "level_objects/item_base.h"

namespace quillbox {

using Show = engine::FieldInspector::Show;

// Typed changes are written at once but reach the history when the field is let go, as one step
// from fieldBefore_. The write comes before the commit, so a last change arriving in the same
// frame as the release is part of the step.
template <class F>
void InspectorPanel::Take(const engine::InspectorEdits& edits, F&& write) {
  ToolCreateLevel& t = window_.tool();
  EditHistory& history = window_.history();
  if (edits.taken) fieldBefore_ = t.Capture();
  if (edits.chosen)
    history.Edit(write);
  else if (edits.typed)
    write();
  if (edits.letGo && fieldBefore_) {
    history.Commit(std::move(*fieldBefore_));
    fieldBefore_.reset();
  }
  if (!edits.refused.empty()) {
    t.text = edits.refused;
    engine::Trace::Emit("editor", {{"action", "refused"}, {"field", edits.refusedPath}, {"why", edits.refused}});
  }
}

void InspectorPanel::DrawLevel() {
  ToolCreateLevel& t = window_.tool();
  JsLevelData level;
  level.typeBoss = t.typeLevel;
  level.name = t.nameLevel;
  level.scoreBonus = t.scoreBonus;
  // The items are the scene's, edited in the level.
  level_.show = [](std::string_view key) { return key == "listItem" ? Show::Hide : Show::Edit; };
  Take(level_.Draw("Level", level), [&] {
    t.typeLevel = level.typeBoss;
    t.nameLevel = level.name;
    t.scoreBonus = level.scoreBonus;
  });
}

void InspectorPanel::DrawSelected() {
  CanvasInput& canvas = window_.canvas();
  engine::GameObject* object = canvas.SelectedObject();
  // Both are compared because either can stay the same while the other changes. Without Forget,
  // text typed for one object could carry over to the next.
  if (object != shown_ || canvas.selected() != shownItem_) item_.Forget();
  shown_ = object;
  shownItem_ = canvas.selected();
  if (!object && canvas.selection().size() > 1) {
    ImGui::Text("%zu objects selected", canvas.selection().size());
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ImGui::TextWrapped("Drag or nudge (arrows) them; Ctrl+C copies, Ctrl+V pastes");
    ImGui::PopStyleColor();
    if (PanelButton("Selected", "Delete objects")) canvas.DeleteSelection();
    return;
  }
  if (!object) {
    ImGui::TextDisabled("Click an object, or drag a box, to select");
    return;
  }
  ImGui::Text("%s  (item %d)", object->name().c_str(), canvas.selected() + 1);
  const ItemBase* kind = object->GetComponentInChildren<ItemBase>(true);
  JsItemData item = JsItemData::FromObject(kind ? kind->GetItem().type : TypeItem::Star, *object);
  const bool moves = object->GetComponentInChildren<IMovementSettings>(true) != nullptr;
  const bool carries = object->GetComponentInChildren<ISpecialItemCarrier>(true) != nullptr &&
                       object->name() == ToName(TypeItem::Special_Item);
  // The kind is the object's template, named above; what the object has no component for is not offered.
  item_.show = [&](std::string_view key) {
    if (key == "type") return Show::Hide;
    if (key == "typeSpecialItem") return carries ? Show::Edit : Show::Hide;
    if (key == "animatorPosition") return moves ? Show::Edit : Show::Hide;
    return Show::Edit;
  };
  const engine::InspectorEdits edits = item_.Draw("Selected", item);
  // The function refers to locals of this call, so it must not outlive it.
  item_.show = nullptr;
  Take(edits, [&] { JsItemData::SetDataToObject(item, *object); });
  if (PanelButton("Selected", "Delete object")) canvas.DeleteSelection();
}

}  // namespace quillbox
