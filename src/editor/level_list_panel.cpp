/*
 * Draws the left panel anew each frame and turns its clicks into calls on the tool, the history
 * and the saves. Chosen position, level list and history all live in the window, so this code
 * keeps just a scroll request and a path between frames. Changes to levels or scene run inside
 * `history.Edit`, while saves go to `LevelSaving::Request`, which checks the resulting file first.
 * Order matters: reload, undo and redo come before the labels are read, and the list comes before
 * the buttons that act on the chosen row.
 */
#include "editor/level_list_panel.h"

#include <imgui.h>

#include <array>
#include <string>
#include <vector>

#include "editor/level_editor_window.h"
#include "engine/base/files.h"
#include "engine/ui/debug_gui.h"

namespace quillbox {

void LevelListPanel::Draw(const PanelRect& area) {
  ToolCreateLevel& t = window_.tool();
  EditHistory& history = window_.history();
  LevelSaving& saving = window_.saving();
  int& position = window_.position();
  ImGui::SetNextWindowPos(ImVec2(area.x, area.y));
  ImGui::SetNextWindowSize(ImVec2(area.w, area.h));
  ImGui::Begin("Levels", nullptr, kPanelFlags);
  ImGui::TextDisabled("%s", t.LevelFile().c_str());
  // The list is recorded as the file's content only when the load succeeds; after a failed one the
  // history keeps its earlier record.
  if (PanelButton("Levels", "Reload"))
    history.Edit([&] {
      if (t.LoadJson()) history.SetInFile(t.listLevel);
    });
  ImGui::SameLine();
  if (PanelButton("Levels", "Undo", history.canUndo())) window_.Undo();
  ImGui::SameLine();
  if (PanelButton("Levels", "Redo", history.canRedo())) window_.Redo();

  const std::vector<std::string> labels = t.GetNamesLevel();
  ImGui::Text("%zu levels   stars %d   lives %d", t.listLevel.size(), t.totalCountStar, t.totalCountLive);
  int mode = static_cast<int>(t.currentModeView);
  // The order must match the values of `ModeViewLevel`, since the combo's index is cast straight
  // to it: "Star" is 1.
  const char* modes[] = {"Normal", "Star", "Live", "Special"};
  ImGui::SetNextItemWidth(-FLT_MIN);
  if (ImGui::Combo("##mode", &mode, modes, 4)) t.SetModeViewLevel(static_cast<ToolCreateLevel::ModeViewLevel>(mode));

  // A negative child height leaves that much room below the list, here about 7.4 rows for the
  // controls.
  const float buttonsHeight = ImGui::GetFrameHeightWithSpacing() * 7.4f;
  ImGui::BeginChild("list", ImVec2(0, -buttonsHeight), true);
  for (size_t i = 0; i < labels.size(); ++i) {
    const JsLevelData& level = *t.listLevel[i];
    const bool editing = t.indexLevelEditing == static_cast<int>(i);
    // Kept for the whole row, so the colour push and pop stay paired even if a double click runs
    // an edit in between.
    const bool boss = level.typeBoss != TypeBoss::Normal;
    if (boss) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 190, 90, 255));
    // The index after "##" is hidden but keeps row IDs distinct when labels repeat, as two levels
    // with equal star counts would.
    const std::string row = labels[i] + "##" + std::to_string(i);
    if (ImGui::Selectable(row.c_str(), position == static_cast<int>(i) + 1)) position = static_cast<int>(i) + 1;
    // The request was made below the list in an earlier frame, and stays set until a row matches
    // the position.
    if (scrollToPosition_ && position == static_cast<int>(i) + 1) {
      ImGui::SetScrollHereY(0.5f);
      scrollToPosition_ = false;
    }
    engine::DebugGui::TrackItem("Levels/row " + std::to_string(i + 1));
    if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0))
      history.Edit([&] { t.LoadLevelToScene(static_cast<int>(i)); });
    ImGui::SameLine(ImGui::GetContentRegionAvail().x * 0.34f);
    ImGui::TextUnformatted((level.name + (editing ? "  (editing)" : "")).c_str());
    if (boss) ImGui::PopStyleColor();
  }
  ImGui::EndChild();

  // Taken after the row clicks but before the input field: a click counts at once, a typed number
  // from the next frame. Position 5 gives index 4.
  const int index = position - 1;
  ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6);
  if (ImGui::InputInt("Position", &position, 0, 0, ImGuiInputTextFlags_AutoSelectAll)) scrollToPosition_ = true;
  engine::DebugGui::TrackItem("Levels/Position");
  if (PanelButton("Levels", "View")) history.Edit([&] { t.ViewLevel(index); });
  ImGui::SameLine();
  if (PanelButton("Levels", "Edit")) history.Edit([&] { t.LoadLevelToScene(index); });
  ImGui::SameLine();
  if (PanelButton("Levels", "Back", t.oldLevel.has_value())) history.Edit([&] { t.BackButton(); });
  if (PanelButton("Levels", "Duplicate")) history.Edit([&] { t.DuplecateLevel(index); });
  ImGui::SameLine();
  if (PanelButton("Levels", "Delete")) history.Edit([&] { t.DeleteLevel(index); });
  ImGui::SameLine();
  if (PanelButton("Levels", "Rename all")) saving.Request(LevelSaving::Kind::RenameAll);
  // Picking the two levels changes neither list nor scene, so it bypasses the history; "Swap" is
  // the edit.
  if (PanelButton("Levels", "Swap 1")) t.SaveIndexToMove1(index);
  ImGui::SameLine();
  if (PanelButton("Levels", "Swap 2")) t.SaveIndexToMove2(index);
  ImGui::SameLine();
  ImGui::Text("%d <-> %d", t.index1 + 1, t.index2 + 1);
  if (PanelButton("Levels", "Swap")) history.Edit([&] { t.StartSwap2Level(); });
  ImGui::SameLine();
  if (PanelButton("Levels", "Clear swap")) t.ClearIndexToMove();
  ImGui::Separator();
  // "###" fixes the button's ID while its number changes. With index 4 being edited and position 9
  // chosen, it reads "Save over 5".
  const std::string saveOver = "Save over " + std::to_string(saving.OverTarget() + 1) + "###Save over";
  if (PanelButton("Levels", saveOver.c_str(), true, "Save over")) saving.Request(LevelSaving::Kind::Over);
  ImGui::SameLine();
  if (PanelButton("Levels", "Save as new")) saving.Request(LevelSaving::Kind::New);
  ImGui::SameLine();
  if (PanelButton("Levels", "New")) {
    history.Edit([&] {
      t.LoadOldLevel();
      t.RemoveAllItemInScene();
      t.nameLevel = window_.baseName();
      t.typeLevel = TypeBoss::Normal;
      t.scoreBonus = 0;
      t.text = "A new, empty level: place objects, then Save as new";
    });
    // The scene has just been emptied, so no object stays selected.
    window_.canvas().Select(-1);
  }
  // For a level file's folder the editor cannot write: the list with every unsaved edit, to a
  // file of the designer's choosing.
  if (elsewhere_.empty())
    elsewhere_ = engine::Files::Combine(engine::Files::persistentDataPath(), "elsewhere-" + t.fileName);
  // Zero-filled and copied one byte short, so the text always ends in a null.
  std::array<char, 1024> buffer{};
  elsewhere_.copy(buffer.data(), buffer.size() - 1);
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize("Save elsewhere").x -
                          ImGui::GetStyle().FramePadding.x * 2 - ImGui::GetStyle().ItemSpacing.x);
  // The stored path changes only on typing; emptying the box brings the default back next frame.
  if (ImGui::InputText("##elsewhere", buffer.data(), buffer.size())) elsewhere_ = buffer.data();
  engine::DebugGui::TrackItem("Levels/Elsewhere");
  ImGui::SameLine();
  if (PanelButton("Levels", "Save elsewhere")) history.SaveElsewhere(elsewhere_);
  ImGui::End();
}

}  // namespace quillbox
