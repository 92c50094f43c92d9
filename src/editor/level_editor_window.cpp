#include "editor/level_editor_window.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "data/data_manager.h"
#include "data/movement_settings.h"
#include "data/special_item_carrier.h"
#include "editor/level_checks.h"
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
#include "engine/render/sprite_renderer.h"
#include "engine/ui/debug_gui.h"

namespace quillbox {

namespace {

constexpr float kScreenHalfWidth = LevelChecks::kHalfWidth;
constexpr float kScreenHalfHeight = 4.753f;  // the game camera's orthographic size
constexpr float kMaxUndo = 200;

const ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                     ImGuiWindowFlags_NoSavedSettings;

const ImU32 kFrameColor = IM_COL32(255, 255, 255, 230);
const ImU32 kSafeColor = IM_COL32(80, 220, 120, 40);
const ImU32 kSafeEdge = IM_COL32(80, 220, 120, 200);
const ImU32 kGridColor = IM_COL32(255, 255, 255, 28);
const ImU32 kSelectColor = IM_COL32(255, 200, 40, 255);
const ImU32 kPathColor = IM_COL32(255, 140, 40, 200);
const ImU32 kProblemColor = IM_COL32(255, 110, 90, 255);

engine::Bounds BoundsOf(const engine::GameObject& object) {
  bool any = false;
  engine::Vector3 lo{}, hi{};
  for (const auto* r : object.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    const engine::Bounds b = r->bounds();
    if (b.size.x <= 0 && b.size.y <= 0) continue;
    const engine::Vector3 bl = b.min(), bh = b.max();
    lo = any ? engine::Vector3{std::min(lo.x, bl.x), std::min(lo.y, bl.y), 0} : bl;
    hi = any ? engine::Vector3{std::max(hi.x, bh.x), std::max(hi.y, bh.y), 0} : bh;
    any = true;
  }
  if (!any) {
    const engine::Vector3 p = object.transform().position();
    return {p, {0.5f, 0.5f, 0}};
  }
  return engine::Bounds::FromMinMax(lo, hi);
}

// A titled break between the parts of a panel.
void Section(const char* title) {
  ImGui::Spacing();
  ImGui::TextDisabled("%s", title);
  ImGui::Separator();
}

// A world coordinate as the status line shows it.
std::string Units(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

float Snap(float value, float grid) { return grid > 0 ? std::round(value / grid) * grid : value; }

template <class E>
bool EnumCombo(const char* label, E& value) {
  bool changed = false;
  if (ImGui::BeginCombo(label, std::string(ToName(value)).c_str())) {
    for (E v : AllValues<E>()) {
      if (ImGui::Selectable(std::string(ToName(v)).c_str(), v == value)) {
        value = v;
        changed = true;
      }
    }
    ImGui::EndCombo();
  }
  return changed;
}

}  // namespace

// --- lifecycle -----------------------------------------------------------------------------

void LevelEditorWindow::Awake() {
  tool_ = GetComponent<ToolCreateLevel>();
  if (!tool_ || !ToolCreateLevel::InAuthoring()) {
    gameObject().SetActive(false);
    return;
  }
  gui_ = engine::DebugGui::onGui().Subscribe([this] { DrawGui(); });
  const std::string font = engine::Files::Combine(engine::Files::dataPath(), "fonts/DejaVuSans.ttf");
  const float size =
      std::clamp(std::round(static_cast<float>(engine::Screen::height()) / 720.0f * 15.0f), 13.0f, 30.0f);
  if (engine::Files::Exists(font)) engine::DebugGui::UseFont(font, size);
}

void LevelEditorWindow::Start() {
  // The level stands still while it is edited.
  engine::Time::SetTimeScale(0);
  baseName_ = tool().nameLevel;
  auto& kept = EditorSession::Kept();
  if (kept) {
    tool().Restore(kept->state);
    undo_ = std::move(kept->undo);
    redo_ = std::move(kept->redo);
    selected_ = kept->selected;
    position_ = kept->position;
    snapToGrid = kept->snapToGrid;
    gridSize = kept->gridSize;
    if (kept->fileError) tool().GuardFile(*kept->fileError);
    inFile_ = std::move(kept->inFile);
    KeepUnsaved();
    tool().text = "Back from the play-test of " + kept->levelName;
    engine::Trace::Emit("editor", {{"action", "restored"},
                                   {"level", kept->levelName},
                                   {"items", tool().ItemsInScene().size()},
                                   {"levels", tool().listLevel.size()},
                                   {"undo", undo_.size()},
                                   {"file_guarded", tool().fileGuarded()}});
    kept.reset();
    return;
  }
  if (tool().LoadJson()) inFile_ = tool().Levels();
  if (tool().fileError().empty() && !tool().listLevel.empty())
    tool().text = "Editing " + tool().LevelFile() + ": choose a level and press Edit";
  if (engine::Files::Exists(UnsavedFile()))
    tool().text = "Edits that were not saved last time are in " + UnsavedFile() + " (open it with --levels)";
}

void LevelEditorWindow::KeepUnsaved() {
  ToolCreateLevel& t = tool();
  const std::vector<JsLevelData> levels = t.Levels();
  const JsLevelData scene = t.LevelInScene();
  const bool sceneSaved =
      scene.listItem.empty() || (t.indexLevelEditing >= 0 && t.indexLevelEditing < static_cast<int>(levels.size()) &&
                                 levels[static_cast<size_t>(t.indexLevelEditing)] == scene);
  std::error_code ignored;
  unsaved_ = !(levels == inFile_ && sceneSaved);
  if (!unsaved_) {
    std::filesystem::remove(UnsavedFile(), ignored);
    return;
  }
  std::vector<JsLevelData> kept = levels;
  if (!sceneSaved) kept.push_back(scene);
  try {
    engine::Files::WriteAllTextAtomic(UnsavedFile(), LevelDataFile::Write(JsAllDataLevel(std::move(kept))));
  } catch (const engine::FieldError& e) {
    engine::Debug::LogError(std::string("Unsaved edits could not be kept: ") + e.what());
  }
}

void LevelEditorWindow::OnDestroy() { gui_.Reset(); }

void LevelEditorWindow::Update() {
  FitCamera();
  HandleKeys();
  HandleMouse();
}

// --- edits and history ---------------------------------------------------------------------

void LevelEditorWindow::Commit(ToolCreateLevel::State before) {
  if (before == tool().Capture()) return;
  undo_.push_back(std::move(before));
  if (undo_.size() > kMaxUndo) undo_.erase(undo_.begin());
  redo_.clear();
  KeepUnsaved();
}

bool LevelEditorWindow::Undo() {
  if (undo_.empty()) {
    tool().text = "Nothing to undo";
    return false;
  }
  redo_.push_back(tool().Capture());
  tool().Restore(undo_.back());
  undo_.pop_back();
  selected_ = std::min(selected_, static_cast<int>(tool().ItemsInScene().size()) - 1);
  KeepUnsaved();
  tool().text = "Undone (" + std::to_string(undo_.size()) + " more to undo); the file changes with the next save";
  engine::Trace::Emit("editor", {{"action", "undo"}, {"left", undo_.size()}});
  return true;
}

bool LevelEditorWindow::Redo() {
  if (redo_.empty()) {
    tool().text = "Nothing to redo";
    return false;
  }
  undo_.push_back(tool().Capture());
  tool().Restore(redo_.back());
  redo_.pop_back();
  selected_ = std::min(selected_, static_cast<int>(tool().ItemsInScene().size()) - 1);
  KeepUnsaved();
  tool().text = "Redone; the file changes with the next save";
  engine::Trace::Emit("editor", {{"action", "redo"}, {"left", redo_.size()}});
  return true;
}

void LevelEditorWindow::PlayTest() {
  const JsLevelData level = tool().LevelInScene();
  if (level.listItem.empty()) {
    tool().text = "Play-test: the level in the scene is empty";
    return;
  }
  const std::string file = EditorSession::PlayTestFile();
  if (!engine::Files::WriteAllTextAtomic(file, LevelDataFile::Write(JsAllDataLevel({level})))) {
    tool().text = "Play-test: could not write " + file;
    return;
  }
  EditorSession session;
  session.state = tool().Capture();
  session.undo = undo_;
  session.redo = redo_;
  session.selected = selected_;
  session.position = position_;
  session.snapToGrid = snapToGrid;
  session.gridSize = gridSize;
  session.levelName = level.name;
  session.previousLevelFile = ToolCreateLevel::LevelFileOverride();
  if (tool().fileGuarded()) session.fileError = tool().fileError();
  session.inFile = inFile_;
  EditorSession::Kept() = std::move(session);
  LevelDataFile::SetOverrideFile(file);
  // A run state kept from an earlier play-test reads the level afresh.
  if (DataManager::HasInstance()) DataManager::Instance()->PrepareData();
  engine::Time::SetTimeScale(1);
  engine::GameObject* overlay = world().CreateGameObject("PlayTestOverlay");
  overlay->AddComponent<PlayTestOverlay>();
  world().DontDestroyOnLoad(overlay);
  engine::Trace::Emit("editor", {{"action", "playtest"}, {"level", level.name}, {"items", level.listItem.size()}});
  world().LoadSceneAsync("MainGame");
}

// --- the view ------------------------------------------------------------------------------

void LevelEditorWindow::FitCamera() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const float sw = static_cast<float>(engine::Screen::width());
  const float sh = static_cast<float>(engine::Screen::height());
  const float side = std::clamp(sw * 0.22f, 250.0f, 460.0f);
  const float status = std::max(36.0f, ImGui::GetCurrentContext() ? ImGui::GetFrameHeightWithSpacing() * 1.6f : 36.0f);
  left_ = {0, 0, side, sh - status};
  right_ = {sw - side, 0, side, sh - status};
  bottom_ = {0, sh - status, sw, status};
  // The frame of one screen, with a margin, in the space between the panels.
  const float areaW = std::max(64.0f, sw - 2 * side), areaH = std::max(64.0f, sh - status);
  const float margin = 1.08f;
  pixelsPerUnit_ = std::min(areaW / (2 * kScreenHalfWidth * margin), areaH / (2 * kScreenHalfHeight * margin));
  camera->orthographicSize = sh / (2 * pixelsPerUnit_);
  // Screen points are y up: the area's centre sits at (side + areaW / 2, sh - areaH / 2).
  const float cx = side + areaW * 0.5f, cy = sh - areaH * 0.5f;
  const float x = -(cx - sw * 0.5f) / pixelsPerUnit_;
  const float y = -(cy - sh * 0.5f) / pixelsPerUnit_;
  camera->transform().SetPosition({x, y, camera->transform().position().z});
}

bool LevelEditorWindow::PointerOverPanels() const {
  const engine::Vector2 m = engine::Input::mousePosition();
  const float px = m.x, py = static_cast<float>(engine::Screen::height()) - m.y;
  if (left_.Contains(px, py) || right_.Contains(px, py) || bottom_.Contains(px, py)) return true;
  return pendingSave_ != PendingSave::None || engine::DebugGui::WantsPointer();
}

engine::Vector3 LevelEditorWindow::MouseWorld() const {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vector2 m = engine::Input::mousePosition();
  if (!camera) return {m.x, m.y, 0};
  engine::Vector3 p = camera->ScreenToWorldPoint({m.x, m.y, 0});
  p.z = 0;
  return p;
}

int LevelEditorWindow::HitTest(engine::Vector3 p) const {
  const auto items = tool().ItemsInScene();
  int best = -1;
  float bestArea = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const engine::Bounds b = BoundsOf(*items[i]);
    if (!b.Contains(p)) continue;
    // The smallest box under the pointer: a star in front of the ground is what is meant.
    const float area = b.size.x * b.size.y;
    if (best < 0 || area <= bestArea) {
      best = static_cast<int>(i);
      bestArea = area;
    }
  }
  return best;
}

engine::GameObject* LevelEditorWindow::SelectedObject() const {
  const auto items = tool().ItemsInScene();
  return selected_ >= 0 && selected_ < static_cast<int>(items.size()) ? items[static_cast<size_t>(selected_)] : nullptr;
}

void LevelEditorWindow::DeleteSelection() {
  engine::GameObject* object = SelectedObject();
  if (!object) {
    tool().text = "Delete: nothing is selected";
    return;
  }
  Edit([&] { world().DestroyImmediate(object); });
  selected_ = -1;
}

void LevelEditorWindow::HandleKeys() {
  if (engine::DebugGui::WantsKeyboard()) return;
  using engine::Input;
  const bool ctrl = Input::GetKey(SDLK_LCTRL) || Input::GetKey(SDLK_RCTRL);
  const bool shift = Input::GetKey(SDLK_LSHIFT) || Input::GetKey(SDLK_RSHIFT);
  if (ctrl && Input::GetKeyDown(SDLK_z))
    shift ? Redo() : Undo();
  else if (ctrl && Input::GetKeyDown(SDLK_y))
    Redo();
  else if (Input::GetKeyDown(SDLK_DELETE) || Input::GetKeyDown(SDLK_BACKSPACE))
    DeleteSelection();
  else if (Input::GetKeyDown(SDLK_ESCAPE))
    placeKind_ = -1;
  else if (Input::GetKeyDown(SDLK_g))
    snapToGrid = !snapToGrid;
  else if (Input::GetKeyDown(PLAY_TEST_KEY))
    PlayTest();
}

void LevelEditorWindow::HandleMouse() {
  using engine::Input;
  if (Input::GetMouseButtonDown(0) && !PointerOverPanels()) {
    const engine::Vector3 p = MouseWorld();
    if (placeKind_ >= 0) {
      const int kind = placeKind_;
      placeKind_ = -1;
      Edit([&] {
        if (engine::GameObject* object = tool().CreateNewObjectItemByType(kind)) {
          engine::Vector3 at = p;
          if (snapToGrid) at = {Snap(at.x, gridSize), Snap(at.y, gridSize), 0};
          object->transform().SetLocalPosition(at);
          selected_ = static_cast<int>(tool().ItemsInScene().size()) - 1;
          tool().text = "Placed " + object->name() + " at " + Units(at.x) + ", " + Units(at.y);
          engine::Trace::Emit("editor", {{"action", "place"}, {"kind", object->name()}, {"x", at.x}, {"y", at.y}});
        }
      });
      return;
    }
    selected_ = HitTest(p);
    if (engine::GameObject* object = SelectedObject()) {
      dragging_ = true;
      dragMoved_ = false;
      dragFrom_ = p;
      objectFrom_ = object->transform().localPosition();
      dragBefore_ = tool().Capture();
    }
    return;
  }
  if (!dragging_) return;
  engine::GameObject* object = SelectedObject();
  if (!object) {
    dragging_ = false;
    return;
  }
  if (Input::GetMouseButton(0)) {
    engine::Vector3 delta = MouseWorld() - dragFrom_;
    if (snapToGrid) delta = {Snap(delta.x, gridSize), Snap(delta.y, gridSize), 0};
    if (delta.x != 0 || delta.y != 0 || dragMoved_) {
      object->transform().SetLocalPosition({objectFrom_.x + delta.x, objectFrom_.y + delta.y, objectFrom_.z});
      dragMoved_ = true;
    }
  } else {
    dragging_ = false;
    if (dragBefore_) Commit(std::move(*dragBefore_));
    dragBefore_.reset();
    if (dragMoved_) {
      const engine::Vector3 at = object->transform().localPosition();
      tool().text = "Moved " + object->name() + " to " + Units(at.x) + ", " + Units(at.y);
      engine::Trace::Emit("editor", {{"action", "move"}, {"item", selected_ + 1}, {"x", at.x}, {"y", at.y}});
    }
  }
}

// --- saving --------------------------------------------------------------------------------

int LevelEditorWindow::SaveOverTarget() const {
  return tool().indexLevelEditing >= 0 ? tool().indexLevelEditing : position_ - 1;
}

void LevelEditorWindow::RequestSave(PendingSave kind) {
  // What the file would hold after this save, checked before anything is written.
  std::vector<JsLevelData> after = tool().Levels();
  const int index = SaveOverTarget();
  if (kind == PendingSave::Over && index >= 0 && index < static_cast<int>(after.size())) {
    after[static_cast<size_t>(index)] = tool().LevelInScene();
  } else if (kind == PendingSave::New) {
    JsLevelData level = tool().LevelInScene();
    level.name = tool().nameLevel + std::to_string(after.size());
    after.push_back(level);
  } else if (kind == PendingSave::RenameAll) {
    for (size_t i = 0; i < after.size(); ++i) after[i].name = tool().nameLevel + std::to_string(i + 1);
  }
  pendingProblems_.clear();
  for (const LevelProblem& p : LevelChecks::CheckFile(after)) pendingProblems_.push_back(p.Describe(after));
  if (pendingProblems_.empty() && !tool().fileGuarded()) {
    RunSave(kind);
    return;
  }
  pendingSave_ = kind;  // asked in the "Save?" dialog
}

void LevelEditorWindow::RunSave(PendingSave kind) {
  const int index = SaveOverTarget();
  Edit([&] {
    switch (kind) {
      // The scene still shows the level just saved: later saves go to the same place.
      case PendingSave::Over:
        if (tool().SaveLevelByIndex(index) || tool().text.rfind("Not saved", 0) == 0) tool().indexLevelEditing = index;
        break;
      case PendingSave::New: {
        const size_t before = tool().listLevel.size();
        tool().SaveToJson(true, -1);
        if (tool().listLevel.size() > before) {
          tool().indexLevelEditing = static_cast<int>(before);
          position_ = static_cast<int>(before) + 1;
        }
        break;
      }
      case PendingSave::RenameAll:
        tool().RenameAllLevel();
        break;
      case PendingSave::None:
        break;
    }
    if (tool().text.rfind("Saved", 0) == 0) inFile_ = tool().Levels();
  });
  KeepUnsaved();  // also when the save changed nothing of the editor's state
  pendingSave_ = PendingSave::None;
}

// --- the window ----------------------------------------------------------------------------

bool LevelEditorWindow::Button(const char* window, const char* label, bool enabled, const char* path) {
  if (!enabled) ImGui::BeginDisabled();
  const bool pressed = ImGui::Button(label);
  if (!enabled) ImGui::EndDisabled();
  engine::DebugGui::TrackItem(std::string(window) + "/" + (path ? path : label));
  return pressed && enabled;
}

void LevelEditorWindow::DrawGui() {
  if (!tool_) return;
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowRounding = 0;
  style.FrameRounding = 3;
  style.WindowBorderSize = 0;
  DrawGuides();
  DrawLevelsPanel();
  DrawLevelPanel();
  DrawStatusBar();
  DrawSaveConfirm();
}

void LevelEditorWindow::DrawLevelsPanel() {
  ToolCreateLevel& t = tool();
  ImGui::SetNextWindowPos(ImVec2(left_.x, left_.y));
  ImGui::SetNextWindowSize(ImVec2(left_.w, left_.h));
  ImGui::Begin("Levels", nullptr, kPanelFlags);
  ImGui::TextDisabled("%s", t.LevelFile().c_str());
  if (Button("Levels", "Reload"))
    Edit([&] {
      if (t.LoadJson()) inFile_ = t.Levels();
    });
  ImGui::SameLine();
  if (Button("Levels", "Undo", !undo_.empty())) Undo();
  ImGui::SameLine();
  if (Button("Levels", "Redo", !redo_.empty())) Redo();

  const std::vector<std::string> labels = t.GetNamesLevel();
  ImGui::Text("%zu levels   stars %d   lives %d", t.listLevel.size(), t.totalCountStar, t.totalCountLive);
  int mode = static_cast<int>(t.currentModeView);
  const char* modes[] = {"Normal", "Star", "Live", "Special"};
  ImGui::SetNextItemWidth(-FLT_MIN);
  if (ImGui::Combo("##mode", &mode, modes, 4)) t.SetModeViewLevel(static_cast<ToolCreateLevel::ModeViewLevel>(mode));

  const float buttonsHeight = ImGui::GetFrameHeightWithSpacing() * 6.4f;
  ImGui::BeginChild("list", ImVec2(0, -buttonsHeight), true);
  for (size_t i = 0; i < labels.size(); ++i) {
    const JsLevelData& level = *t.listLevel[i];
    const bool editing = t.indexLevelEditing == static_cast<int>(i);
    const bool boss = level.typeBoss != TypeBoss::Normal;
    if (boss) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 190, 90, 255));
    const std::string row = labels[i] + "##" + std::to_string(i);
    if (ImGui::Selectable(row.c_str(), position_ == static_cast<int>(i) + 1)) position_ = static_cast<int>(i) + 1;
    if (scrollToPosition_ && position_ == static_cast<int>(i) + 1) {
      ImGui::SetScrollHereY(0.5f);
      scrollToPosition_ = false;
    }
    engine::DebugGui::TrackItem("Levels/row " + std::to_string(i + 1));
    if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0))
      Edit([&] { t.LoadLevelToScene(static_cast<int>(i)); });
    ImGui::SameLine(ImGui::GetContentRegionAvail().x * 0.34f);
    ImGui::TextUnformatted((level.name + (editing ? "  (editing)" : "")).c_str());
    if (boss) ImGui::PopStyleColor();
  }
  ImGui::EndChild();

  const int index = position_ - 1;
  ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6);
  if (ImGui::InputInt("Position", &position_, 0, 0, ImGuiInputTextFlags_AutoSelectAll)) scrollToPosition_ = true;
  engine::DebugGui::TrackItem("Levels/Position");
  if (Button("Levels", "View")) Edit([&] { t.ViewLevel(index); });
  ImGui::SameLine();
  if (Button("Levels", "Edit")) Edit([&] { t.LoadLevelToScene(index); });
  ImGui::SameLine();
  if (Button("Levels", "Back", t.oldLevel.has_value())) Edit([&] { t.BackButton(); });
  if (Button("Levels", "Duplicate")) Edit([&] { t.DuplecateLevel(index); });
  ImGui::SameLine();
  if (Button("Levels", "Delete")) Edit([&] { t.DeleteLevel(index); });
  ImGui::SameLine();
  if (Button("Levels", "Rename all")) RequestSave(PendingSave::RenameAll);
  if (Button("Levels", "Swap 1")) t.SaveIndexToMove1(index);
  ImGui::SameLine();
  if (Button("Levels", "Swap 2")) t.SaveIndexToMove2(index);
  ImGui::SameLine();
  ImGui::Text("%d <-> %d", t.index1 + 1, t.index2 + 1);
  if (Button("Levels", "Swap")) Edit([&] { t.StartSwap2Level(); });
  ImGui::SameLine();
  if (Button("Levels", "Clear swap")) t.ClearIndexToMove();
  ImGui::Separator();
  const std::string saveOver = "Save over " + std::to_string(SaveOverTarget() + 1) + "###Save over";
  if (Button("Levels", saveOver.c_str(), true, "Save over")) RequestSave(PendingSave::Over);
  ImGui::SameLine();
  if (Button("Levels", "Save as new")) RequestSave(PendingSave::New);
  ImGui::SameLine();
  if (Button("Levels", "New")) {
    Edit([&] {
      t.LoadOldLevel();
      t.RemoveAllItemInScene();
      t.nameLevel = baseName_;
      t.typeLevel = TypeBoss::Normal;
      t.scoreBonus = 0;
      t.text = "A new, empty level: place objects, then Save as new";
    });
    selected_ = -1;
  }
  ImGui::End();
}

void LevelEditorWindow::DrawLevelPanel() {
  ToolCreateLevel& t = tool();
  ImGui::SetNextWindowPos(ImVec2(right_.x, right_.y));
  ImGui::SetNextWindowSize(ImVec2(right_.w, right_.h));
  ImGui::Begin("Level", nullptr, kPanelFlags);

  // The level's own values.
  std::strncpy(nameBuffer_, t.nameLevel.c_str(), sizeof nameBuffer_ - 1);
  ImGui::InputText("Name", nameBuffer_, sizeof nameBuffer_);
  engine::DebugGui::TrackItem("Level/Name");
  if (ImGui::IsItemActivated()) fieldBefore_ = t.Capture();
  if (ImGui::IsItemEdited()) t.nameLevel = nameBuffer_;
  if (ImGui::IsItemDeactivated() && fieldBefore_) {
    Commit(std::move(*fieldBefore_));
    fieldBefore_.reset();
  }
  TypeBoss boss = t.typeLevel;
  if (EnumCombo("Boss", boss)) Edit([&] { t.typeLevel = boss; });
  int bonus = t.scoreBonus;
  if (ImGui::InputInt("Bonus", &bonus)) Edit([&] { t.scoreBonus = bonus; });
  engine::DebugGui::TrackItem("Level/Bonus");

  if (Button("Level", "Play-test (F5)")) PlayTest();
  ImGui::SameLine();
  ImGui::Checkbox("Snap", &snapToGrid);
  engine::DebugGui::TrackItem("Level/Snap");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(-FLT_MIN);
  ImGui::InputFloat("##grid", &gridSize, 0, 0, "%.2f");
  gridSize = std::clamp(gridSize, 0.05f, 4.0f);

  // The palette: a click chooses, the next click in the level places.
  Section("Palette");
  const std::vector<std::string> names = t.GetNameAllItem();
  const float avail = ImGui::GetContentRegionAvail().x;
  float x = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const float w = ImGui::CalcTextSize(names[i].c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
    if (i > 0 && x + w + ImGui::GetStyle().ItemSpacing.x <= avail)
      ImGui::SameLine();
    else if (i > 0)
      x = 0;
    const bool chosen = placeKind_ == static_cast<int>(i);
    if (chosen) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button(names[i].c_str())) placeKind_ = chosen ? -1 : static_cast<int>(i);
    engine::DebugGui::TrackItem("Palette/" + names[i]);
    if (chosen) ImGui::PopStyleColor();
    x += w + ImGui::GetStyle().ItemSpacing.x;
  }
  if (placeKind_ >= 0)
    ImGui::TextColored(ImVec4(1, 0.8f, 0.2f, 1), "Click in the level to place %s",
                       names[static_cast<size_t>(placeKind_)].c_str());

  Section("Selected");
  if (engine::GameObject* object = SelectedObject())
    DrawInspector(*object);
  else
    ImGui::TextDisabled("Click an object to select it");

  // Checks of the level in the scene (the whole file's come before a save).
  Section("Checks");
  const auto problems = LevelChecks::CheckLevel(t.LevelInScene(), t.indexLevelEditing);
  if (problems.empty()) ImGui::TextColored(ImVec4(0.5f, 0.9f, 0.55f, 1), "This level passes every check");
  for (const LevelProblem& p : problems) {
    ImGui::PushStyleColor(ImGuiCol_Text, kProblemColor);
    ImGui::TextWrapped("%s", p.text.c_str());
    ImGui::PopStyleColor();
  }
  ImGui::End();
}

void LevelEditorWindow::DrawInspector(engine::GameObject& object) {
  ToolCreateLevel& t = tool();
  engine::Transform& tr = object.transform();
  // Each field is one edit from the moment it is taken until it is let go.
  auto track = [&](const char* name) {
    engine::DebugGui::TrackItem(std::string("Selected/") + name);
    if (ImGui::IsItemActivated()) fieldBefore_ = t.Capture();
    if (ImGui::IsItemDeactivated() && fieldBefore_) {
      Commit(std::move(*fieldBefore_));
      fieldBefore_.reset();
    }
  };
  ImGui::Text("%s  (item %d)", object.name().c_str(), selected_ + 1);
  engine::Vector3 p = tr.localPosition();
  float pos[3] = {p.x, p.y, p.z};
  if (ImGui::InputFloat3("Position", pos, "%.2f")) tr.SetLocalPosition({pos[0], pos[1], pos[2]});
  track("Position");
  engine::Vector3 s = tr.localScale();
  float scale[3] = {s.x, s.y, s.z};
  if (ImGui::InputFloat3("Scale", scale, "%.2f")) tr.SetLocalScale({scale[0], scale[1], scale[2]});
  track("Scale");
  float angle = tr.localEulerAngles().z;
  if (ImGui::InputFloat("Rotation", &angle, 0, 0, "%.1f")) tr.SetLocalEulerAngles({0, 0, angle});
  track("Rotation");
  if (auto* movement = object.GetComponentInChildren<IMovementSettings>(true)) {
    JsAnimatorPosition m = movement->GetMovementSettings();
    // Choices are one edit each; numbers one edit from taking the field to letting it go.
    const auto choose = [&](bool changed) {
      if (changed) Edit([&] { movement->SetMovementSettings(m); });
    };
    choose(EnumCombo("Moves", m.type));
    engine::DebugGui::TrackItem("Selected/Moves");
    choose(ImGui::Checkbox("By tween", &m.isMoveByTween));
    engine::DebugGui::TrackItem("Selected/By tween");
    ImGui::SameLine();
    choose(ImGui::Checkbox("Flip first", &m.flipAtFirstTime));
    engine::DebugGui::TrackItem("Selected/Flip first");
    if (ImGui::InputFloat("Distance", &m.delta, 0, 0, "%.2f")) movement->SetMovementSettings(m);
    track("Distance");
    if (ImGui::InputFloat("Seconds", &m.timeToMove, 0, 0, "%.2f")) movement->SetMovementSettings(m);
    track("Seconds");
  }
  if (auto* carrier = object.GetComponentInChildren<ISpecialItemCarrier>(true);
      carrier && object.name() == ToName(TypeItem::Special_Item)) {
    TypeSpecialItem special = carrier->SpecialItem();
    if (EnumCombo("Carries", special)) Edit([&] { carrier->SetSpecialItem(special); });
    engine::DebugGui::TrackItem("Selected/Carries");
  }
  if (Button("Selected", "Delete object")) DeleteSelection();
}

void LevelEditorWindow::DrawStatusBar() {
  ImGui::SetNextWindowPos(ImVec2(bottom_.x, bottom_.y));
  ImGui::SetNextWindowSize(ImVec2(bottom_.w, bottom_.h));
  ImGui::Begin("Status", nullptr, kPanelFlags | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar);
  const bool bad = tool().text.rfind("Not saved", 0) == 0 || tool().text.find("does not parse") != std::string::npos ||
                   tool().text.find("nothing changed") != std::string::npos;
  if (bad) ImGui::PushStyleColor(ImGuiCol_Text, kProblemColor);
  ImGui::TextUnformatted(tool().text.c_str());
  if (bad) ImGui::PopStyleColor();
  ImGui::SameLine(std::max(ImGui::GetWindowWidth() - ImGui::GetFontSize() * 27, ImGui::GetCursorPosX() + 20));
  if (unsaved_)
    ImGui::TextColored(ImVec4(1, 0.8f, 0.3f, 1), "unsaved edits");
  else
    ImGui::TextDisabled("saved");
  ImGui::SameLine();
  ImGui::TextDisabled("|  snap %s  |  Ctrl+Z undo  |  Del delete  |  F5 play", snapToGrid ? "on" : "off");
  ImGui::End();
}

void LevelEditorWindow::DrawSaveConfirm() {
  if (pendingSave_ != PendingSave::None && !ImGui::IsPopupOpen("Save?")) ImGui::OpenPopup("Save?");
  const float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
  ImGui::SetNextWindowPos(ImVec2(sw * 0.5f, sh * 0.45f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(std::min(sw * 0.5f, 720.0f), 0));
  if (!ImGui::BeginPopupModal("Save?", nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove)) return;
  if (tool().fileGuarded()) {
    ImGui::PushStyleColor(ImGuiCol_Text, kProblemColor);
    ImGui::TextWrapped("The level file did not parse when it was read:\n%s", tool().fileError().c_str());
    ImGui::PopStyleColor();
    ImGui::TextWrapped("Saving replaces it with the levels shown here; the old file is kept as %s.bak.",
                       tool().fileName.c_str());
  }
  if (!pendingProblems_.empty()) {
    ImGui::TextWrapped("After this save the level file has %zu problem(s):", pendingProblems_.size());
    ImGui::BeginChild("problems", ImVec2(0, ImGui::GetTextLineHeightWithSpacing() * 8), true);
    for (const std::string& p : pendingProblems_) {
      ImGui::Bullet();
      ImGui::TextWrapped("%s", p.c_str());
    }
    ImGui::EndChild();
  }
  if (Button("Save?", "Save anyway")) {
    if (tool().fileGuarded()) tool().ConfirmOverwrite();
    const PendingSave kind = pendingSave_;
    ImGui::CloseCurrentPopup();
    RunSave(kind);
  }
  ImGui::SameLine();
  if (Button("Save?", "Cancel")) {
    pendingSave_ = PendingSave::None;
    tool().text = "Not saved: cancelled";
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

void LevelEditorWindow::DrawGuides() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const float sh = static_cast<float>(engine::Screen::height());
  auto at = [&](float x, float y) {
    const engine::Vector3 s = camera->WorldToScreenPoint({x, y, 0});
    return ImVec2(s.x, sh - s.y);
  };
  const float hw = kScreenHalfWidth, hh = kScreenHalfHeight;
  if (snapToGrid && gridSize * pixelsPerUnit_ >= 6) {
    for (float x = std::ceil(-hw / gridSize) * gridSize; x <= hw; x += gridSize)
      draw->AddLine(at(x, -hh), at(x, hh), kGridColor);
    for (float y = std::ceil(-hh / gridSize) * gridSize; y <= hh; y += gridSize)
      draw->AddLine(at(-hw, y), at(hw, y), kGridColor);
  }
  // Where characters enter and leave: ground there, nothing deadly.
  const float safe = LevelChecks::kSafeEdge;
  draw->AddRectFilled(at(-hw, hh), at(-hw + safe, -hh), kSafeColor);
  draw->AddRectFilled(at(hw - safe, hh), at(hw, -hh), kSafeColor);
  draw->AddLine(at(-hw + safe, hh), at(-hw + safe, -hh), kSafeEdge, 1.5f);
  draw->AddLine(at(hw - safe, hh), at(hw - safe, -hh), kSafeEdge, 1.5f);
  const float font = ImGui::GetFontSize();
  auto label = [&](ImVec2 p, const char* text) {
    const ImVec2 size = ImGui::CalcTextSize(text);
    draw->AddRectFilled(ImVec2(p.x - 4, p.y - 2), ImVec2(p.x + size.x + 4, p.y + size.y + 2), IM_COL32(20, 70, 40, 200),
                        3);
    draw->AddText(p, IM_COL32(210, 255, 220, 255), text);
  };
  label(ImVec2(at(-hw, hh).x + 8, at(-hw, hh).y + 6), "enter");
  label(ImVec2(at(hw - safe, hh).x + 8, at(hw - safe, hh).y + 6), "leave");
  // The screen's frame.
  draw->AddRect(at(-hw, hh), at(hw, -hh), kFrameColor, 0, 0, 2.0f);
  draw->AddText(ImVec2(at(-hw, hh).x, at(-hw, hh).y - font - 4), kFrameColor,
                (tool().nameLevel + (tool().indexLevelEditing >= 0
                                         ? "  (level " + std::to_string(tool().indexLevelEditing + 1) + ")"
                                         : "  (not in the list)"))
                    .c_str());
  // Where each mover goes: a line from where it stands to the end of its first move.
  for (engine::GameObject* object : tool().ItemsInScene()) {
    const auto* movement = object->GetComponentInChildren<IMovementSettings>(true);
    if (!movement) continue;
    const JsAnimatorPosition m = movement->GetMovementSettings();
    const engine::Vector3 from = object->transform().localPosition();
    engine::Vector3 to = from;
    switch (m.type) {
      case TypeMoveTransform::Move_Horizontal_To_Left:
        to.x -= m.delta;
        break;
      case TypeMoveTransform::Move_Vertical_To_Up:
        to.y += m.delta;
        break;
      case TypeMoveTransform::Move_Horizontal_To_Right:
        to.x += m.delta;
        break;
      case TypeMoveTransform::Move_Vertical_To_Bottom:
        to.y -= m.delta;
        break;
    }
    draw->AddLine(at(from.x, from.y), at(to.x, to.y), kPathColor, 2.0f);
    draw->AddCircleFilled(at(to.x, to.y), 4, kPathColor);
  }
  if (engine::GameObject* object = SelectedObject()) {
    const engine::Bounds b = BoundsOf(*object);
    draw->AddRect(at(b.min().x, b.max().y), at(b.max().x, b.min().y), kSelectColor, 0, 0, 2.0f);
  }
  if (placeKind_ >= 0 && !PointerOverPanels()) {
    engine::Vector3 p = MouseWorld();
    if (snapToGrid) p = {Snap(p.x, gridSize), Snap(p.y, gridSize), 0};
    const ImVec2 c = at(p.x, p.y);
    draw->AddCircle(c, 8, kSelectColor, 16, 2);
    draw->AddLine(ImVec2(c.x - 12, c.y), ImVec2(c.x + 12, c.y), kSelectColor);
    draw->AddLine(ImVec2(c.x, c.y - 12), ImVec2(c.x, c.y + 12), kSelectColor);
  }
}

}  // namespace quillbox
