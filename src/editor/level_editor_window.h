#pragma once
// The editor mode's window over the level in the scene: the level list with every operation of
// ToolCreateLevel, the palette of templates, placing, dragging (snapped to a grid that can be
// switched off) and deleting objects with the mouse, an inspector of the selected object, the
// level's name, boss kind and bonus, the checks of the level file, undo and redo of every edit,
// and the play-test of the level in the game scene. The screen's frame and the safe areas where
// characters enter are drawn over the level as guides.

#include <optional>
#include <string>
#include <vector>

#include "editor/tool_create_level.h"
#include "engine/base/input_state.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}

namespace quillbox {

class LevelEditorWindow : public engine::Component {
  QB_COMPONENT(LevelEditorWindow, engine::Component)

 public:
  static constexpr engine::KeyCode PLAY_TEST_KEY = SDLK_F5;  // also the way back from a play-test

  bool snapToGrid = true;
  float gridSize = 0.5f;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, snapToGrid);
    QB_FIELD(v, gridSize);
  }

  // Every change of the level list or the scene goes through Edit, so that it can be undone.
  template <class F>
  void Edit(F&& change) {
    ToolCreateLevel::State before = tool().Capture();
    change();
    Commit(std::move(before));
  }
  bool Undo();
  bool Redo();
  // Runs the level in the scene in the game scene, from its start; PLAY_TEST_KEY comes back.
  void PlayTest();

  ToolCreateLevel& tool() const { return *tool_.Get(); }
  int selected() const { return selected_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // ImGui pixels, y down
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  };
  enum class PendingSave { None, Over, New, RenameAll };

  void Commit(ToolCreateLevel::State before);
  // Edits not in the file yet are kept beside it ("<file>.unsaved", a level file of the list
  // with the level in the scene last), so that closing the editor loses nothing; it goes once
  // the file holds everything.
  void KeepUnsaved();
  std::string UnsavedFile() const { return tool().LevelFile() + ".unsaved"; }
  void FitCamera();
  void HandleMouse();
  void HandleKeys();
  bool PointerOverPanels() const;
  engine::Vector3 MouseWorld() const;
  int HitTest(engine::Vector3 world) const;
  engine::GameObject* SelectedObject() const;
  void DeleteSelection();
  void RequestSave(PendingSave kind);
  void RunSave(PendingSave kind);

  void DrawGui();
  void DrawLevelsPanel();
  void DrawLevelPanel();
  void DrawInspector(engine::GameObject& object);
  void DrawStatusBar();
  void DrawGuides();
  void DrawSaveConfirm();
  // A button whose scripted path is window/label, or window/path when given.
  bool Button(const char* window, const char* label, bool enabled = true, const char* path = nullptr);
  // Save over goes to the level in the scene when it came from the list, else to the position.
  int SaveOverTarget() const;

  engine::Ref<ToolCreateLevel> tool_;
  engine::Subscription gui_;
  std::vector<ToolCreateLevel::State> undo_, redo_;
  int selected_ = -1;              // position in the scene's items, -1 for none
  int position_ = 1;               // the level position the list's buttons act on, 1-based as shown
  bool scrollToPosition_ = false;  // the list shows the typed position at the next frame
  int placeKind_ = -1;             // template position to place with the next click, -1 for none
  bool dragging_ = false;
  bool dragMoved_ = false;
  engine::Vector3 dragFrom_{}, objectFrom_{};
  std::optional<ToolCreateLevel::State> dragBefore_, fieldBefore_;
  PendingSave pendingSave_ = PendingSave::None;
  std::vector<std::string> pendingProblems_;
  Rect left_, right_, bottom_;
  float pixelsPerUnit_ = 1;
  char nameBuffer_[128] = {};
  std::string baseName_;  // the authored base name, for new levels
  bool unsaved_ = false;
  std::vector<JsLevelData> inFile_;  // the levels as the file held them when last read or written
};

}  // namespace quillbox
