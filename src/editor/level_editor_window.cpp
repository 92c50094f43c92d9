/*
 * Runs the level editor's screen around one ToolCreateLevel, which holds the level list, the
 * scene's values and the status text. Awake builds the history, canvas, saving and panels; Start
 * fills the tool from a session kept over a play-test or from the level file. Each Update fits the
 * camera and passes keys and pointer on, while DrawGui draws the panels and prompts. FitCamera
 * sets the panel places and pixelsPerUnit_ that pointer tests, panning and drawing rely on, so it
 * runs first. PlayTest stores the session in EditorSession::Kept and loads the game; the next
 * Start takes it back.
 */
#include "editor/level_editor_window.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "data/data_manager.h"
#include "editor/canvas_guides.h"
#include "editor/play_test.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/window_system.h"
#include "engine/serialization/fields.h"
#include "engine/ui/debug_gui.h"

namespace quillbox {

// --- lifecycle -----------------------------------------------------------------------------

void LevelEditorWindow::Awake() {
  tool_ = GetComponent<ToolCreateLevel>();
  // Outside authoring the object switches itself off before anything is built, so history_ stays
  // null. OnDestroy and OnApplicationPause test it for that reason.
  if (!tool_ || !ToolCreateLevel::InAuthoring()) {
    gameObject().SetActive(false);
    return;
  }
  // The history comes first because the canvas and the saving are both given it.
  history_ = std::make_unique<EditHistory>(tool());
  canvas_ = std::make_unique<CanvasInput>(tool(), *history_);
  saving_ = std::make_unique<LevelSaving>(tool(), *history_, position_);
  list_ = std::make_unique<LevelListPanel>(*this);
  inspector_ = std::make_unique<InspectorPanel>(*this);
  gui_ = engine::DebugGui::onGui().Subscribe([this] { DrawGui(); });
  // Closing with edits the level file lacks asks first.
  engine::WindowSystem::CloseGuard() = [this] {
    // True lets the window close. Otherwise the waiting edits are written at once, before the
    // question, so they are on disk whatever the answer; the prompt opens at the next DrawGui.
    if (!history_->unsaved()) return true;
    history_->FlushUnsaved(true);
    askClose_ = true;
    return false;
  };
  const std::string font = engine::Files::Combine(engine::Files::dataPath(), "fonts/DejaVuSans.ttf");
  // 15 pixels at a height of 720, in proportion to the screen: 1080 gives 22.5, rounded to 23, and
  // 2160 would give 45 but stops at 30.
  const float size =
      std::clamp(std::round(static_cast<float>(engine::Screen::height()) / 720.0f * 15.0f), 13.0f, 30.0f);
  if (engine::Files::Exists(font)) engine::DebugGui::UseFont(font, size);
}

void LevelEditorWindow::Start() {
  // The level stands still while it is edited.
  engine::Time::SetTimeScale(0);
  // Read before the restore below can replace it.
  baseName_ = tool().nameLevel;
  auto& kept = EditorSession::Kept();
  // Back from a play-test: everything comes from memory and the level file is not read again. The
  // state goes in before the selection, because the selection is a list of positions among the
  // scene's items.
  if (kept) {
    tool().Restore(kept->state);
    history_->undo() = std::move(kept->undo);
    history_->redo() = std::move(kept->redo);
    canvas_->SelectAll(kept->selection);
    position_ = kept->position;
    snapToGrid = kept->snapToGrid;
    gridSize = kept->gridSize;
    zoom_ = kept->zoom;
    pan_ = kept->pan;
    // A file that was guarded before the play-test stays guarded after it.
    if (kept->fileError) tool().GuardFile(*kept->fileError);
    // Must come before KeepUnsaved, which works out what is unsaved from the levels the file held.
    history_->SetInFile(std::move(kept->inFile));
    history_->KeepUnsaved();
    tool().text = "Back from the play-test of " + kept->levelName;
    engine::Trace::Emit("editor", {{"action", "restored"},
                                   {"level", kept->levelName},
                                   {"items", tool().ItemsInScene().size()},
                                   {"levels", tool().listLevel.size()},
                                   {"undo", history_->undo().size()},
                                   {"file_guarded", tool().fileGuarded()}});
    // Emptied so that a later Start opens the level file instead of this session.
    kept.reset();
    return;
  }
  for (const std::string& name : tool().RemoveLeftoverTemporaries())
    engine::Debug::Log("Removed " + name + ", left by a save that was cut short");
  // After a failed load the history's record of the file stays empty.
  if (tool().LoadJson()) history_->SetInFile(tool().listLevel);
  if (tool().fileError().empty() && !tool().listLevel.empty())
    tool().text = "Editing " + tool().LevelFile() + ": choose a level and press Edit";
  // Asked before anything else is done: the first edit would write over what the file keeps.
  std::error_code ignored;
  // The error code keeps a file system error from throwing; such an error counts as no file.
  if (std::filesystem::is_regular_file(history_->UnsavedFile(), ignored)) {
    askRestore_ = true;
    tool().text = "Edits that were not saved last time are in " + history_->UnsavedFile() + ": restore or discard them";
  }
}

// Reads and parses everything before touching the tool, so a file that fails leaves the editor as
// it was. The replacement is one Edit, so a single undo brings back the level file's list.
void LevelEditorWindow::RestoreUnsaved() {
  const std::string file = history_->UnsavedFile();
  const auto raw = engine::Files::ReadAllText(file);
  JsAllDataLevel kept;
  try {
    if (!raw) throw engine::FieldError(file + ": could not be read");
    kept = engine::ReadOutsideText(file, [&] { return LevelDataFile::ParseKeepingText(*raw, file); });
  } catch (const engine::FieldError& e) {
    // The file stays for --levels; the editor goes on with the level file.
    tool().text = std::string("Not restored: ") + e.what();
    engine::Debug::LogError(tool().text);
    return;
  }
  // The unsaved-edits file puts the level of the scene last, so that one is opened. With 12 levels
  // this is 11, shown to the user as 12.
  const int last = static_cast<int>(kept.data.size()) - 1;
  history_->Edit([&] {
    tool().listLevel.clear();
    for (JsLevelData& level : kept.data) tool().listLevel.push_back(std::make_shared<JsLevelData>(std::move(level)));
    tool().listDuplicateLevel.clear();
    tool().ClearIndexToMove();
    tool().LoadLevelToScene(last);
    tool().oldLevel.reset();
  });
  // Positions selected in the old scene would point at other objects in the restored one.
  canvas_->Select(-1);
  position_ = last + 1;
  tool().text = "Restored " + std::to_string(last + 1) + " levels kept last time; level " + std::to_string(last + 1) +
                " is open. Save to keep them, Ctrl+Z to go back to the file";
  engine::Trace::Emit("editor", {{"action", "restore_unsaved"}, {"levels", last + 1}});
}

void LevelEditorWindow::DiscardUnsaved() {
  std::error_code ignored;
  std::filesystem::remove(history_->UnsavedFile(), ignored);
  tool().text = "Discarded the edits kept last time";
  engine::Trace::Emit("editor", {{"action", "discard_unsaved"}});
}

// Drawing stops first, so that no DrawGui runs on a window being taken down. Then the unsaved
// edits still waiting for their second to pass are written.
void LevelEditorWindow::OnDestroy() {
  gui_.Reset();
  if (history_) history_->FlushUnsaved(true);
  // The guard refers to this window and must not outlive it. It is cleared only by a window that
  // built its history, since one switched off in Awake installed no guard.
  if (history_) engine::WindowSystem::CloseGuard() = nullptr;
}

void LevelEditorWindow::Update() {
  // First, because the size of the screen may have changed and the pointer tests below use the
  // panel places it sets.
  FitCamera();
  history_->FlushUnsaved(false);
  if (askRestore_ || restorePromptOpen_) return;  // nothing is edited before the question is answered
  HandleKeys();
  HandleView();
  // Shift or Ctrl is passed on to the canvas for this frame's click or drag.
  const bool add = engine::Input::GetKey(SDLK_LSHIFT) || engine::Input::GetKey(SDLK_RSHIFT) ||
                   engine::Input::GetKey(SDLK_LCTRL) || engine::Input::GetKey(SDLK_RCTRL);
  canvas_->Update(!PointerOverPanels(), snapToGrid, gridSize, add);
}

void LevelEditorWindow::OnApplicationPause(bool paused) {
  if (paused && history_) history_->FlushUnsaved(true);
}

// --- edits ---------------------------------------------------------------------------------

bool LevelEditorWindow::Undo() {
  if (!history_->Undo()) return false;
  // The step may have added or removed items, so the selected positions are checked against the
  // scene again.
  canvas_->KeepSelectionInScene();
  return true;
}

bool LevelEditorWindow::Redo() {
  if (!history_->Redo()) return false;
  canvas_->KeepSelectionInScene();
  return true;
}

// Saves the level in the scene to a file of its own, puts the session aside and starts the game on
// that file. The steps that can fail come first; until they succeed, neither the kept session nor
// the override changes.
void LevelEditorWindow::PlayTest() {
  const JsLevelData level = tool().LevelInScene();
  if (level.listItem.empty()) {
    tool().text = "Play-test: the level in the scene is empty";
    return;
  }
  const std::string dataPath = engine::Files::persistentDataPath();
  const std::string file = EditorSession::PlayTestFile(dataPath);
  // The file is written only once the throw-away save has been entered. If either step fails, the
  // save is left again and the editor goes on.
  if (!EditorSession::EnterThrowAwaySave(dataPath) ||
      !engine::Files::WriteAllTextAtomic(file, LevelDataFile::Write(JsAllDataLevel({level})))) {
    EditorSession::LeaveThrowAwaySave(dataPath);
    tool().text = "Play-test: could not write " + file;
    return;
  }
  // The editor's scene is about to go, so edits waiting for the delayed write are written now.
  history_->FlushUnsaved(true);
  EditorSession session;
  session.state = tool().Capture();
  session.undo = history_->undo();
  session.redo = history_->redo();
  session.selection = canvas_->selection();
  session.zoom = zoom_;
  session.pan = pan_;
  session.position = position_;
  session.snapToGrid = snapToGrid;
  session.gridSize = gridSize;
  session.levelName = level.name;
  // Taken before the override is set to the play-test's file below, so that it names the one in
  // use until then.
  session.previousLevelFile = ToolCreateLevel::LevelFileOverride();
  if (tool().fileGuarded()) session.fileError = tool().fileError();
  session.inFile = history_->inFile();
  session.dataPath = dataPath;
  EditorSession::Kept() = std::move(session);
  LevelDataFile::SetOverrideFile(file);
  // A run state kept from an earlier play-test reads the level afresh.
  if (DataManager::HasInstance()) DataManager::Instance()->PrepareData();
  // Start set the scale to 0 for editing, and the game would stand still with it.
  engine::Time::SetTimeScale(1);
  engine::GameObject* overlay = world().CreateGameObject("PlayTestOverlay");
  overlay->AddComponent<PlayTestOverlay>();
  // The overlay has to survive the scene change that follows.
  world().DontDestroyOnLoad(overlay);
  engine::Trace::Emit("editor", {{"action", "playtest"}, {"level", level.name}, {"items", level.listItem.size()}});
  world().LoadSceneAsync("MainGame");
}

// --- the view and the keys -----------------------------------------------------------------

void LevelEditorWindow::FitCamera() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // Works out the panels from the screen's size, then the camera from what is left between them.
  // It depends on the screen, zoom_ and pan_ alone, so it can be called again after each change of
  // the view.
  const float sw = static_cast<float>(engine::Screen::width());
  const float sh = static_cast<float>(engine::Screen::height());
  // 22 % of the width within limits: 1280 pixels give 281.6, while 2560 would give 563 and stop at
  // 460.
  const float side = std::clamp(sw * 0.22f, 250.0f, 460.0f);
  // The fixed height serves when there is no ImGui context to measure a line with.
  const float status = std::max(36.0f, ImGui::GetCurrentContext() ? ImGui::GetFrameHeightWithSpacing() * 1.6f : 36.0f);
  left_ = {0, 0, side, sh - status};
  right_ = {sw - side, 0, side, sh - status};
  bottom_ = {0, sh - status, sw, status};
  // The frame of one screen, with a margin, in the space between the panels.
  const float areaW = std::max(64.0f, sw - 2 * side), areaH = std::max(64.0f, sh - status);
  const float margin = 1.08f;
  const float halfWidth = LevelChecks::kHalfWidth;
  // The smaller of the two fits, so that the whole screen of the game shows in both directions. At
  // 1280 wide the area is 716.8 pixels for 18.252 units, about 39.3 pixels a unit if the width is
  // what limits it.
  pixelsPerUnit_ = zoom_ * std::min(areaW / (2 * halfWidth * margin), areaH / (2 * kScreenHalfHeight * margin));
  // The orthographic size is half the visible height in units, and the camera draws over the full
  // window, panels included.
  camera->orthographicSize = sh / (2 * pixelsPerUnit_);
  // Screen points are y up: the area's centre sits at (side + areaW / 2, sh - areaH / 2).
  const float cx = side + areaW * 0.5f, cy = sh - areaH * 0.5f;
  // The camera looks at the window's centre, but pan_ names the point at the centre of the free
  // area. With a height of 720 and a status bar of 36 that area's centre is 18 pixels higher, so
  // the camera moves down by 18 / pixelsPerUnit_ units.
  const float x = pan_.x - (cx - sw * 0.5f) / pixelsPerUnit_;
  const float y = pan_.y - (cy - sh * 0.5f) / pixelsPerUnit_;
  camera->transform().SetPosition({x, y, camera->transform().position().z});
}

void LevelEditorWindow::ZoomAt(float factor, engine::Vector2 anchor) {
  const engine::Camera* camera = engine::Camera::main();
  // Written so that a NaN factor is refused along with zero and negative ones.
  if (!camera || !(factor > 0)) return;
  // The world point under the anchor is read before and after the zoom, and the view is moved by
  // the difference, so the point stays where it was on the screen. The first FitCamera applies the
  // new zoom for the second reading; the second applies the corrected pan. At the zoom limits the
  // two readings agree and nothing moves.
  const engine::Vector3 before = camera->ScreenToWorldPoint({anchor.x, anchor.y, 0});
  zoom_ = std::clamp(zoom_ * factor, kMinZoom, kMaxZoom);
  FitCamera();
  const engine::Vector3 after = camera->ScreenToWorldPoint({anchor.x, anchor.y, 0});
  pan_ = {pan_.x + before.x - after.x, pan_.y + before.y - after.y};
  FitCamera();
  tool().text = "Zoom " + std::to_string(static_cast<int>(std::round(zoom_ * 100))) + " % (0 fits the screen again)";
  engine::Trace::Emit("editor", {{"action", "zoom"}, {"zoom", zoom_}, {"x", pan_.x}, {"y", pan_.y}});
}

// Takes world units, not pixels; callers convert with pixelsPerUnit_ or the camera's size.
void LevelEditorWindow::PanBy(engine::Vector2 world) {
  pan_ = {pan_.x + world.x, pan_.y + world.y};
  FitCamera();
}

void LevelEditorWindow::ResetView() {
  zoom_ = 1;
  pan_ = {};
  FitCamera();
  tool().text = "The view fits the screen";
  engine::Trace::Emit("editor", {{"action", "zoom"}, {"zoom", zoom_}, {"x", 0}, {"y", 0}});
}

// The anchor for zooming by key. The panel places are y down and screen points y up, hence the
// subtraction: 1280 by 720 with a status bar of 36 gives (640, 378).
engine::Vector2 LevelEditorWindow::CanvasMiddle() const {
  const float sh = static_cast<float>(engine::Screen::height());
  return {left_.x + left_.w + (right_.x - left_.x - left_.w) * 0.5f, sh - (left_.y + left_.h * 0.5f)};
}

void LevelEditorWindow::HandleView() {
  using engine::Input;
  // The wheel zooms about the pointer; the right or middle button drags the view.
  const float wheel = ImGui::GetCurrentContext() ? ImGui::GetIO().MouseWheel : 0;
  // A notch up multiplies by 1.25 and a notch down by 0.8, so the two cancel out; two notches up
  // give 1.5625. The keys use the same factors.
  if (wheel != 0 && !PointerOverPanels()) ZoomAt(std::pow(1.25f, wheel), Input::mousePosition());
  const bool held = Input::GetMouseButton(1) || Input::GetMouseButton(2);
  // A drag must begin outside the panels, but once begun it goes on over them until the button is
  // released.
  if ((Input::GetMouseButtonDown(1) || Input::GetMouseButtonDown(2)) && !PointerOverPanels()) {
    panning_ = true;
    panFrom_ = Input::mousePosition();
  } else if (panning_ && held) {
    const engine::Vector2 m = Input::mousePosition();
    // Old position minus new, so the level follows the pointer: 100 pixels to the right at 40
    // pixels a unit moves the view 2.5 units left.
    PanBy({(panFrom_.x - m.x) / pixelsPerUnit_, (panFrom_.y - m.y) / pixelsPerUnit_});
    panFrom_ = m;
  } else if (panning_) {
    panning_ = false;
    // Traced once at the end of the drag, not for each frame of it.
    engine::Trace::Emit("editor", {{"action", "pan"}, {"x", pan_.x}, {"y", pan_.y}});
  }
}

bool LevelEditorWindow::PointerOverPanels() const {
  const engine::Vector2 m = engine::Input::mousePosition();
  // The mouse is y up and the panels y down: in a window 720 high, a mouse y of 700 is 20 from the
  // top.
  const float px = m.x, py = static_cast<float>(engine::Screen::height()) - m.y;
  if (left_.Contains(px, py) || right_.Contains(px, py) || bottom_.Contains(px, py)) return true;
  // An open question takes the pointer over the whole screen. askRestore_ covers the time before
  // its popup opens.
  return saving_->waiting() || closePromptOpen_ || restorePromptOpen_ || askRestore_ ||
         engine::DebugGui::WantsPointer();
}

void LevelEditorWindow::HandleKeys() {
  // While a field is being typed in, Backspace, the arrows and the letters belong to it and must
  // not change the level.
  if (engine::DebugGui::WantsKeyboard()) return;
  using engine::Input;
  const bool ctrl = Input::GetKey(SDLK_LCTRL) || Input::GetKey(SDLK_RCTRL);
  const bool shift = Input::GetKey(SDLK_LSHIFT) || Input::GetKey(SDLK_RSHIFT);
  // Arrows nudge the selection a grid step (Shift: a tenth of one); with Ctrl they move the view.
  const float sx = static_cast<float>(Input::GetKeyDown(SDLK_RIGHT)) - static_cast<float>(Input::GetKeyDown(SDLK_LEFT));
  // Opposite arrows pressed in the same frame cancel out to 0.
  const float sy = static_cast<float>(Input::GetKeyDown(SDLK_UP)) - static_cast<float>(Input::GetKeyDown(SDLK_DOWN));
  if (sx != 0 || sy != 0) {
    if (ctrl) {
      // A tenth of half the visible height, so a press moves the picture by the same amount on the
      // screen at any zoom.
      const float step = 0.1f * engine::Camera::main()->orthographicSize;
      PanBy({sx * step, sy * step});
      engine::Trace::Emit("editor", {{"action", "pan"}, {"x", pan_.x}, {"y", pan_.y}});
    } else {
      const float step = shift ? gridSize * 0.1f : gridSize;
      canvas_->Nudge(sx * step, sy * step);
    }
    return;
  }
  // The first match wins, so one frame does one thing. Escape gives up placing if a kind is chosen
  // and clears the selection otherwise, so leaving both takes two presses.
  if (ctrl && Input::GetKeyDown(SDLK_z))
    shift ? Redo() : Undo();
  else if (ctrl && Input::GetKeyDown(SDLK_y))
    Redo();
  else if (ctrl && Input::GetKeyDown(SDLK_c))
    canvas_->Copy();
  else if (ctrl && Input::GetKeyDown(SDLK_x))
    canvas_->Cut();
  else if (ctrl && Input::GetKeyDown(SDLK_v))
    canvas_->Paste(gridSize);
  else if (ctrl && Input::GetKeyDown(SDLK_a)) {
    std::vector<int> all(tool().ItemsInScene().size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    canvas_->SelectAll(std::move(all));
  } else if (Input::GetKeyDown(SDLK_DELETE) || Input::GetKeyDown(SDLK_BACKSPACE))
    canvas_->DeleteSelection();
  else if (Input::GetKeyDown(SDLK_ESCAPE))
    canvas_->placing() >= 0 ? canvas_->Place(-1) : canvas_->Select(-1);
  else if (Input::GetKeyDown(SDLK_EQUALS) || Input::GetKeyDown(SDLK_PLUS) || Input::GetKeyDown(SDLK_KP_PLUS))
    ZoomAt(1.25f, CanvasMiddle());
  else if (Input::GetKeyDown(SDLK_MINUS) || Input::GetKeyDown(SDLK_KP_MINUS))
    ZoomAt(0.8f, CanvasMiddle());
  else if (Input::GetKeyDown(SDLK_0) || Input::GetKeyDown(SDLK_KP_0))
    ResetView();
  else if (Input::GetKeyDown(SDLK_g))
    snapToGrid = !snapToGrid;
  else if (Input::GetKeyDown(PLAY_TEST_KEY))
    PlayTest();
}

// --- the window ----------------------------------------------------------------------------

void LevelEditorWindow::DrawGui() {
  if (!tool_) return;
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0;
  style.FrameRounding = 3;
  style.WindowBorderSize = 0;
  // The prompts are called each frame, open or not: the close and restore ones record there
  // whether their popup is open, which PointerOverPanels reads.
  DrawCanvasGuides(*this);
  list_->Draw(left_);
  DrawLevelPanel();
  DrawStatusBar();
  saving_->DrawConfirm();
  DrawClosePrompt();
  DrawRestorePrompt();
}

void LevelEditorWindow::DrawRestorePrompt() {
  if (askRestore_ && !ImGui::IsPopupOpen("Restore?")) {
    ImGui::OpenPopup("Restore?");
    engine::Trace::Emit("editor", {{"action", "restore_asked"}});
  }
  restorePromptOpen_ = BeginPrompt("Restore?", static_cast<float>(engine::Screen::width()),
                                   static_cast<float>(engine::Screen::height()));
  if (!restorePromptOpen_) return;
  // Cleared only once the popup is really open. From then on restorePromptOpen_ keeps Update from
  // editing, so there is no frame in between in which a key could change the level.
  askRestore_ = false;
  ImGui::TextWrapped(
      "Edits made here last time were not saved; they are kept in %s. Restore takes them back (the "
      "last level open for editing) as one edit; Discard removes that file.",
      history_->UnsavedFile().c_str());
  if (PanelButton("Restore?", "Restore")) {
    ImGui::CloseCurrentPopup();
    // The flag was set earlier in this frame and would hold Update back until the next draw.
    restorePromptOpen_ = false;
    RestoreUnsaved();
  }
  ImGui::SameLine();
  if (PanelButton("Restore?", "Discard")) {
    ImGui::CloseCurrentPopup();
    restorePromptOpen_ = false;
    DiscardUnsaved();
  }
  ImGui::EndPopup();
}

void LevelEditorWindow::DrawClosePrompt() {
  if (askClose_ && !ImGui::IsPopupOpen("Close?")) {
    ImGui::OpenPopup("Close?");
    engine::Trace::Emit("editor", {{"action", "close_asked"}});
  }
  // One request opens the prompt once; a further attempt to close the window sets it again.
  askClose_ = false;
  closePromptOpen_ =
      BeginPrompt("Close?", static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  if (!closePromptOpen_) return;
  // Decides which warning is shown: with the edits kept beside the level file closing loses
  // nothing, otherwise it loses them.
  const std::string& failed = history_->keepFailed();
  if (failed.empty())
    ImGui::TextWrapped(
        "The level file lacks edits made here. They are kept in %s: the editor offers them back "
        "when it opens this level file again.",
        history_->UnsavedFile().c_str());
  else
    ImGui::TextWrapped(
        "The level file lacks edits made here, and they could not be kept (%s): closing now loses "
        "them. Save, or Save elsewhere, first.",
        failed.c_str());
  if (PanelButton("Close?", "Close anyway")) {
    engine::Trace::Emit("editor", {{"action", "close"}});
    ImGui::CloseCurrentPopup();
    world().RequestQuit();
  }
  ImGui::SameLine();
  if (PanelButton("Close?", "Keep editing")) {
    tool().text = "Still editing: the edits are not in the level file yet";
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

void LevelEditorWindow::DrawLevelPanel() {
  ToolCreateLevel& t = tool();
  ImGui::SetNextWindowPos(ImVec2(right_.x, right_.y));
  ImGui::SetNextWindowSize(ImVec2(right_.w, right_.h));
  ImGui::Begin("Level", nullptr, kPanelFlags);

  // The level's own values.
  inspector_->DrawLevel();

  if (PanelButton("Level", "Play-test (F5)")) PlayTest();
  ImGui::SameLine();
  ImGui::Checkbox("Snap", &snapToGrid);
  engine::DebugGui::TrackItem("Level/Snap");
  ImGui::SameLine();
  // A negative width stretches the field to the right edge of the panel.
  ImGui::SetNextItemWidth(-FLT_MIN);
  ImGui::InputFloat("##grid", &gridSize, 0, 0, "%.2f");
  // The field accepts any number, so the limits are applied after each draw. A step of 0 would
  // make a nudge do nothing.
  gridSize = std::clamp(gridSize, 0.05f, 4.0f);

  // The palette: a click chooses, the next click in the level places.
  Section("Palette");
  const std::vector<std::string> names = t.GetNameAllItem();
  const float avail = ImGui::GetContentRegionAvail().x;
  // x is the width used on the current row. With 200 pixels free, buttons of 80 and a spacing of
  // 8, the second ends at 176 and stays; the third would need 264 and starts a new row.
  float x = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const float w = ImGui::CalcTextSize(names[i].c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
    if (i > 0 && x + w + ImGui::GetStyle().ItemSpacing.x <= avail)
      ImGui::SameLine();
    else if (i > 0)
      x = 0;
    // Kept in a variable because the click below can change what is being placed, and the colour
    // must be popped exactly when it was pushed. Clicking the chosen kind again gives it up.
    const bool chosen = canvas_->placing() == static_cast<int>(i);
    if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button(names[i].c_str())) canvas_->Place(chosen ? -1 : static_cast<int>(i));
    engine::DebugGui::TrackItem("Palette/" + names[i]);
    if (chosen) ImGui::PopStyleColor();
    x += w + ImGui::GetStyle().ItemSpacing.x;
  }
  if (canvas_->placing() >= 0)
    ImGui::TextColored(ImVec4(1, 0.8f, 0.2f, 1), "Click in the level to place %s",
                       names[static_cast<size_t>(canvas_->placing())].c_str());

  Section("Selected");
  inspector_->DrawSelected();

  // Checks of the level in the scene (the whole file's come before a save).
  Section("Checks");
  // Worked out afresh on each frame, so the list follows a drag or a typed value at once. Only the
  // text is shown, without the level's number and name.
  const auto problems = LevelChecks::CheckLevel(t.LevelInScene(), t.indexLevelEditing);
  if (problems.empty()) ImGui::TextColored(ImVec4(0.5f, 0.9f, 0.55f, 1), "This level passes every check");
  for (const LevelProblem& p : problems) {
    ImGui::PushStyleColor(ImGuiCol_Text, kProblemColor);
    ImGui::TextWrapped("%s", p.text.c_str());
    ImGui::PopStyleColor();
  }
  ImGui::End();
}

void LevelEditorWindow::DrawStatusBar() {
  ImGui::SetNextWindowPos(ImVec2(bottom_.x, bottom_.y));
  ImGui::SetNextWindowSize(ImVec2(bottom_.w, bottom_.h));
  ImGui::Begin("Status", nullptr, kPanelFlags | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar);
  const std::string& text = tool().text;
  // The colour follows the wording of the message: rewording one of these phrases where it is
  // written takes its colour away.
  const bool bad = text.rfind("Not saved", 0) == 0 || text.find("does not parse") != std::string::npos ||
                   text.find("nothing changed") != std::string::npos || text.find("not taken") != std::string::npos ||
                   text.find("not kept") != std::string::npos;
  // The hints keep their place on the right; the message takes what is left, cut with "..." (the
  // whole of it on hover).
  const char* state = !history_->keepFailed().empty() ? "edits NOT kept" : history_->unsaved() ? "unsaved" : "saved";
  const std::string hints = std::string("|  snap ") + (snapToGrid ? "on" : "off") + "  |  zoom " +
                            std::to_string(static_cast<int>(std::round(zoom_ * 100))) +
                            " %  |  Ctrl+Z undo  |  Ctrl+C/V copy  |  Del delete  |  G snap  |  F5 play";
  const float gap = ImGui::GetStyle().ItemSpacing.x;
  const float right = ImGui::GetWindowContentRegionMax().x;
  const float hintsWidth = ImGui::CalcTextSize(state).x + gap + ImGui::CalcTextSize(hints.c_str()).x;
  // Right-aligned, unless the window is too narrow for the hints; then they start where the
  // message would.
  const float hintsAt = std::max(ImGui::GetCursorPosX(), right - hintsWidth);
  // Two spacings are left free between the message and the hints.
  const std::string shown = FitText(text, hintsAt - ImGui::GetCursorPosX() - 2 * gap,
                                    [](const std::string& s) { return ImGui::CalcTextSize(s.c_str()).x; });
  if (bad) ImGui::PushStyleColor(ImGuiCol_Text, kProblemColor);
  ImGui::TextUnformatted(shown.c_str());
  if (bad) ImGui::PopStyleColor();
  // The tooltip appears only for a message that was cut.
  if (shown != text && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text.c_str());
  status_.textRight = ImGui::GetItemRectMax().x;
  ImGui::SameLine(hintsAt);
  status_.hintsLeft = ImGui::GetCursorScreenPos().x;
  if (!history_->keepFailed().empty() || history_->unsaved())
    ImGui::TextColored(
        history_->keepFailed().empty() ? ImVec4(1, 0.8f, 0.3f, 1) : ImGui::ColorConvertU32ToFloat4(kProblemColor), "%s",
        state);
  else
    ImGui::TextDisabled("%s", state);
  ImGui::SameLine();
  ImGui::TextDisabled("%s", hints.c_str());
  status_.hintsRight = ImGui::GetItemRectMax().x;
  ImGui::End();
}

// Shortens from the end until the text with its "..." fits. The caller supplies the measure: at
// one unit a character and a width of 5, "abcdef" becomes "ab...". When no character fits, "..."
// comes back even if it is wider than the space.
std::string LevelEditorWindow::FitText(const std::string& text, float width,
                                       const std::function<float(const std::string&)>& measure) {
  if (measure(text) <= width) return text;
  // Cut at a character boundary of UTF-8, never inside one.
  size_t keep = text.size();
  while (keep > 0) {
    // Bytes of the form 10xxxxxx continue a character, so the cut steps back to the byte that
    // begins it: a two-byte letter goes as a whole.
    do --keep;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80);
    std::string cut = text.substr(0, keep) + "...";
    if (measure(cut) <= width) return cut;
  }
  return "...";
}

}  // namespace quillbox
