#include "editor/play_test.h"

#include <imgui.h>

#include "editor/level_editor_window.h"
#include "engine/base/files.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/render/screen.h"
#include "engine/ui/debug_gui.h"

namespace quillbox {

std::optional<EditorSession>& EditorSession::Kept() {
  static std::optional<EditorSession> session;
  return session;
}

std::string EditorSession::PlayTestFile() {
  return engine::Files::Combine(engine::Files::persistentDataPath(), "editor_playtest.json");
}

void PlayTestOverlay::Awake() {
  gui_ = engine::DebugGui::onGui().Subscribe([this] { DrawGui(); });
}

void PlayTestOverlay::OnDestroy() { gui_.Reset(); }

void PlayTestOverlay::Update() {
  if (engine::Input::GetKeyDown(LevelEditorWindow::PLAY_TEST_KEY)) ReturnToEditor();
}

void PlayTestOverlay::ReturnToEditor() {
  if (leaving_) return;
  leaving_ = true;
  const auto& kept = EditorSession::Kept();
  LevelDataFile::SetOverrideFile(kept ? kept->previousLevelFile : std::string());
  engine::Trace::Emit("editor", {{"action", "return"}, {"level", kept ? kept->levelName : ""}});
  world().LoadSceneAsync("Editor");
  world().Destroy(&gameObject());
}

void PlayTestOverlay::DrawGui() {
  const auto& kept = EditorSession::Kept();
  // Bottom centre, between the on-screen buttons, clear of the HUD.
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  ImGui::SetNextWindowPos(ImVec2(w * 0.5f, h - 8), ImGuiCond_Always, ImVec2(0.5f, 1));
  ImGui::SetNextWindowBgAlpha(0.8f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
  if (ImGui::Begin("Play-test", nullptr, flags)) {
    ImGui::TextUnformatted(("Play-test: " + (kept ? kept->levelName : std::string("level"))).c_str());
    ImGui::SameLine();
    if (ImGui::Button("Back to editor (F5)")) ReturnToEditor();
    engine::DebugGui::TrackItem("Play-test/Back to editor");
  }
  ImGui::End();
}

}  // namespace quillbox
