#include "editor/play_test.h"

#include <imgui.h>

#include <filesystem>
#include <optional>

#include "data/data_manager.h"
#include "editor/level_editor_window.h"
#include "engine/base/files.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"
#include "engine/render/screen.h"
#include "engine/ui/debug_gui.h"
#include "gameplay/manager_ui.h"

namespace quillbox {

std::optional<EditorSession>& EditorSession::Kept() {
  static std::optional<EditorSession> session;
  return session;
}

std::string EditorSession::PlayTestFolder(const std::string& dataPath) {
  return engine::Files::Combine(dataPath, "editor-playtest");
}

std::string EditorSession::PlayTestFile(const std::string& dataPath) {
  return engine::Files::Combine(PlayTestFolder(dataPath), "editor_playtest.json");
}

namespace {
// The player's save record as it was before the play-test: given back in memory on the way back,
// so that nothing is read or written in the player's folder for it.
std::optional<SaveGameData>& PlayerRecord() {
  static std::optional<SaveGameData> record;
  return record;
}

// The data folder in use everywhere it is held: the files and the preferences.
void UseDataFolder(const std::string& folder) {
  engine::BackgroundWriter::Flush();  // what was queued goes to the folder it was meant for
  engine::Files::SetPersistentDataPath(folder);
  engine::PlayerPrefs::Reload();
}
}  // namespace

bool EditorSession::EnterThrowAwaySave(const std::string& dataPath) {
  const std::string folder = PlayTestFolder(dataPath);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (!engine::Files::CreateDirectories(folder)) return false;
  UseDataFolder(folder);
  engine::PlayerPrefs::SetInt(ManagerUI::FIRST_LAUNCH_KEY, 1);
  if (DataManager::HasInstance()) {
    DataManager* data = DataManager::Instance();
    PlayerRecord() = data->saveGame;
    data->path = folder;
    data->LoadSaveGame();
  }
  return true;
}

void EditorSession::LeaveThrowAwaySave(const std::string& dataPath) {
  UseDataFolder(dataPath);
  // A data manager the play-test made keeps writing its throw-away record where it was made.
  if (DataManager::HasInstance() && PlayerRecord()) {
    DataManager* data = DataManager::Instance();
    data->path = dataPath;
    data->saveGame = std::move(*PlayerRecord());
  }
  PlayerRecord().reset();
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
  if (kept) EditorSession::LeaveThrowAwaySave(kept->dataPath);
  engine::Trace::Emit("editor", {{"action", "return"}, {"level", kept ? kept->levelName : ""}});
  world().LoadSceneAsync("Editor");
  world().Destroy(&gameObject());
}

void PlayTestOverlay::DrawGui() {
  const auto& kept = EditorSession::Kept();
  // Bottom centre, between the on-screen buttons, clear of the HUD.
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  // The pivot (0.5, 1) anchors the window's bottom centre 8 pixels above the screen's edge, so it
  // stays centred whatever width auto-resize gives it.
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
