#pragma once
// What the editor's panels share: their place, their window flags, the colour of problems, a
// titled break, a question in front of them and a button that scripted input can press by path.

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/ui/debug_gui.h"

namespace quillbox {

// A panel's place on the screen, in ImGui pixels (y down).
struct PanelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

inline constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                                ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
inline const ImU32 kProblemColor = IM_COL32(255, 110, 90, 255);

// A titled break between the parts of a panel.
inline void Section(const char* title) {
  ImGui::Spacing();
  ImGui::TextDisabled("%s", title);
  ImGui::Separator();
}

// A question in front of everything, in the middle of the screen: true while it is open (end
// it with ImGui::EndPopup then).
inline bool BeginPrompt(const char* name, float screenWidth, float screenHeight) {
  ImGui::SetNextWindowPos(ImVec2(screenWidth * 0.5f, screenHeight * 0.45f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(std::min(screenWidth * 0.5f, 720.0f), 0));
  return ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
}

// A button whose scripted path is window/label, or window/path when given.
inline bool PanelButton(const char* window, const char* label, bool enabled = true, const char* path = nullptr) {
  if (!enabled) ImGui::BeginDisabled();
  const bool pressed = ImGui::Button(label);
  if (!enabled) ImGui::EndDisabled();
  engine::DebugGui::TrackItem(std::string(window) + "/" + (path ? path : label));
  return pressed && enabled;
}

}  // namespace quillbox
