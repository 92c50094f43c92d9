#include "editor/level_saving.h"

#include <imgui.h>

#include <algorithm>

#include "editor/editor_widgets.h"
#include "editor/level_checks.h"
#include "engine/render/screen.h"

namespace quillbox {

std::string LevelSaving::Describe(Kind kind) const {
  const auto& list = tool_.listLevel;
  const int index = OverTarget();
  switch (kind) {
    case Kind::Over:
      if (index >= 0 && index < static_cast<int>(list.size()))
        return "the scene (" + tool_.nameLevel + ") over level " + std::to_string(index + 1) + " (" +
               list[static_cast<size_t>(index)]->name + ")";
      return "the scene over level " + std::to_string(index + 1) + ", which does not exist";
    case Kind::New:
      return "the scene as new level " + std::to_string(list.size() + 1) + " (" + tool_.nameLevel +
             std::to_string(list.size()) + ")";
    case Kind::RenameAll:
      return "every level renamed after " + tool_.nameLevel;
    case Kind::None:
      break;
  }
  return {};
}

int LevelSaving::OverTarget() const { return tool_.indexLevelEditing >= 0 ? tool_.indexLevelEditing : position_ - 1; }

void LevelSaving::Request(Kind kind) {
  // What the file would hold after this save, checked before anything is written.
  std::vector<JsLevelData> after = tool_.Levels();
  const int index = OverTarget();
  if (kind == Kind::Over && index >= 0 && index < static_cast<int>(after.size())) {
    after[static_cast<size_t>(index)] = tool_.LevelInScene();
  } else if (kind == Kind::New) {
    JsLevelData level = tool_.LevelInScene();
    level.name = tool_.nameLevel + std::to_string(after.size());
    after.push_back(level);
  } else if (kind == Kind::RenameAll) {
    for (size_t i = 0; i < after.size(); ++i) after[i].name = tool_.nameLevel + std::to_string(i + 1);
  }
  problems_.clear();
  for (const LevelProblem& p : LevelChecks::CheckFile(after)) problems_.push_back(p.Describe(after));
  if (problems_.empty() && !tool_.fileGuarded()) {
    Run(kind);
    return;
  }
  pending_ = kind;  // asked in the "Save?" dialog
}

void LevelSaving::Run(Kind kind) {
  const int index = OverTarget();
  const std::string what = Describe(kind);
  // A save is not an edit: undo after it goes back past the last edit, and the next save writes
  // that.
  [&] {
    switch (kind) {
      // The scene still shows the level just saved: later saves go to the same place.
      case Kind::Over:
        if (tool_.SaveLevelByIndex(index) || tool_.text.rfind("Not saved", 0) == 0) tool_.indexLevelEditing = index;
        break;
      case Kind::New: {
        const size_t before = tool_.listLevel.size();
        tool_.SaveToJson(true, -1);
        if (tool_.listLevel.size() > before) {
          // The scene is that level now, under the name it was saved with: else it would differ
          // from its record, and closing would ask about edits that are all in the file.
          tool_.nameLevel = tool_.listLevel.back()->name;
          tool_.indexLevelEditing = static_cast<int>(before);
          position_ = static_cast<int>(before) + 1;
        }
        break;
      }
      case Kind::RenameAll:
        tool_.RenameAllLevel();
        break;
      case Kind::None:
        break;
    }
    if (tool_.text.rfind("Saved", 0) == 0) {
      history_.SetInFile(tool_.listLevel);
      tool_.text = "Saved " + what + ": " + tool_.text;
    }
  }();
  history_.KeepUnsaved();  // also when the save changed nothing of the editor's state
  pending_ = Kind::None;
}

void LevelSaving::DrawConfirm() {
  if (pending_ != Kind::None && !ImGui::IsPopupOpen("Save?")) ImGui::OpenPopup("Save?");
  const float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
  ImGui::SetNextWindowPos(ImVec2(sw * 0.5f, sh * 0.45f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(std::min(sw * 0.5f, 720.0f), 0));
  if (!ImGui::BeginPopupModal("Save?", nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove)) return;
  if (tool_.fileGuarded()) {
    ImGui::PushStyleColor(ImGuiCol_Text, kProblemColor);
    ImGui::TextWrapped("The level file did not parse when it was read:\n%s", tool_.fileError().c_str());
    ImGui::PopStyleColor();
    ImGui::TextWrapped("Saving replaces it with the levels shown here; the old file is kept as %s.bak.",
                       tool_.fileName.c_str());
  }
  ImGui::TextWrapped("Save %s?", Describe(pending_).c_str());
  if (!problems_.empty()) {
    ImGui::TextWrapped("After this save the level file has %zu problem(s):", problems_.size());
    ImGui::BeginChild("problems", ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * 8), true);
    for (const std::string& p : problems_) {
      ImGui::Bullet();
      ImGui::TextWrapped("%s", p.c_str());
    }
    ImGui::EndChild();
  }
  if (PanelButton("Save?", "Save anyway")) {
    if (tool_.fileGuarded()) tool_.ConfirmOverwrite();
    const Kind kind = pending_;
    ImGui::CloseCurrentPopup();
    Run(kind);
  }
  ImGui::SameLine();
  if (PanelButton("Save?", "Cancel")) {
    pending_ = Kind::None;
    tool_.text = "Not saved: cancelled";
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace quillbox
