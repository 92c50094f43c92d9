#pragma once
// The editor mode's window over the level in the scene, tying its parts together: the level
// list (LevelListPanel), the level's values, palette, inspector of the selected object
// (InspectorPanel) and checks on the right, the status line, the mouse in the level
// (CanvasInput) with the guides drawn over it (DrawCanvasGuides), the view's zoom and pan, undo
// and redo of every edit with the unsaved-edits file (EditHistory) and the question whether to
// restore what that file kept last time, the saves (LevelSaving), the keys, and the play-test of
// the level in the game scene.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/canvas_input.h"
#include "editor/edit_history.h"
#include "editor/editor_widgets.h"
#include "editor/inspector_panel.h"
#include "editor/level_checks.h"
#include "editor/level_list_panel.h"
#include "editor/level_saving.h"
#include "editor/tool_create_level.h"
#include "engine/base/input_state.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace quillbox {

class LevelEditorWindow : public engine::Component {
  QB_COMPONENT(LevelEditorWindow, engine::Component)

 public:
  static constexpr engine::KeyCode PLAY_TEST_KEY = SDLK_F5;  // also the way back from a play-test
  static constexpr float kScreenHalfHeight = 4.753f;         // the game camera's orthographic size
  static constexpr float kMinZoom = 0.25f, kMaxZoom = 8.0f;  // of the view that fits one screen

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
    history_->Edit(std::forward<F>(change));
  }
  bool Undo();
  bool Redo();
  // Runs the level in the scene in the game scene, from its start; PLAY_TEST_KEY comes back.
  void PlayTest();

  ToolCreateLevel& tool() const { return *tool_.Get(); }
  int selected() const { return canvas_->selected(); }

  // The parts, for each other.
  EditHistory& history() { return *history_; }
  CanvasInput& canvas() const { return *canvas_; }
  LevelSaving& saving() { return *saving_; }
  int& position() { return position_; }
  const std::string& baseName() const { return baseName_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The view: 1 fits one screen between the panels; `pan` is how far its middle has moved from
  // the screen's, in world units.
  float zoom() const { return zoom_; }
  engine::Vector2 pan() const { return pan_; }
  // Zooms by `factor`, keeping the world point under screen point `anchor` where it is.
  void ZoomAt(float factor, engine::Vector2 anchor);
  void PanBy(engine::Vector2 world);
  void ResetView();
  // Takes the levels the unsaved-edits file kept last time as one edit (the last of them open for
  // editing), or removes that file.
  void RestoreUnsaved();
  void DiscardUnsaved();
  // The level's area between the panels, in ImGui pixels (y down).
  PanelRect canvasRect() const { return {left_.x + left_.w, 0, right_.x - left_.x - left_.w, bottom_.y}; }
  // The pointer is over a panel or a dialog, not the level.
  bool PointerOverPanels() const;

  // Where the status bar drew its message and its hints last frame (screen pixels, x): the
  // message ends before the hints begin, and the hints end within the window.
  struct StatusLayout {
    float textRight = 0, hintsLeft = 0, hintsRight = 0;
  };
  const StatusLayout& statusLayout() const { return status_; }
  // `text` as it fits in `width` by `measure`: whole, or cut and ended with "...".
  static std::string FitText(const std::string& text, float width,
                             const std::function<float(const std::string&)>& measure);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Sent away (and stopped by a signal): the unsaved edits are written out at once.
  void OnApplicationPause(bool paused) override;

 private:
  void FitCamera();
  void HandleKeys();
  void HandleView();
  // The middle of the level's area between the panels, a screen point (y up).
  engine::Vector2 CanvasMiddle() const;
  void DrawGui();
  void DrawLevelPanel();
  void DrawStatusBar();
  void DrawClosePrompt();
  void DrawRestorePrompt();

  engine::Ref<ToolCreateLevel> tool_;
  engine::Subscription gui_;
  std::unique_ptr<EditHistory> history_;
  std::unique_ptr<CanvasInput> canvas_;
  std::unique_ptr<LevelSaving> saving_;
  std::unique_ptr<LevelListPanel> list_;
  std::unique_ptr<InspectorPanel> inspector_;
  int position_ = 1;  // the level position the list's buttons act on, 1-based as shown
  PanelRect left_, right_, bottom_;
  float pixelsPerUnit_ = 1;
  float zoom_ = 1;
  engine::Vector2 pan_{};
  bool panning_ = false;  // the right or middle button drags the view
  engine::Vector2 panFrom_{};
  std::string baseName_;  // the authored base name, for new levels
  StatusLayout status_;
  bool askClose_ = false;  // the window was to close with unsaved edits: ask at the next frame
  bool closePromptOpen_ = false;
  bool askRestore_ = false;  // the unsaved-edits file of last time waits for restore or discard
  bool restorePromptOpen_ = false;
};

}  // namespace quillbox
