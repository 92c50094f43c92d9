#pragma once
// Play-testing the level in the editor: the editor's whole state is kept aside, the level runs
// alone in the game scene from its start, and the way back (PLAY_TEST_KEY or the overlay's
// button) loads the editor again, which takes its state back exactly as it was.

#include <optional>
#include <string>
#include <vector>

#include "editor/tool_create_level.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace quillbox {

// What the editor keeps while a play-test runs.
struct EditorSession {
  ToolCreateLevel::State state;
  std::vector<ToolCreateLevel::State> undo, redo;
  int selected = -1;
  int position = 1;
  bool snapToGrid = true;
  float gridSize = 0.5f;
  std::string levelName;
  std::string previousLevelFile;         // the game's level file before the play-test
  std::optional<std::string> fileError;  // the level file did not parse and is still guarded
  std::vector<JsLevelData> inFile;       // what the level file holds

  // Set from the start of a play-test until the editor has taken it back.
  static std::optional<EditorSession>& Kept();
  // The level file the game scene reads during a play-test (in the persistent data folder).
  static std::string PlayTestFile();
};

// The overlay over the game scene while a play-test runs: the level's name and the way back.
class PlayTestOverlay : public engine::Component {
  QB_COMPONENT(PlayTestOverlay, engine::Component)

 public:
  // Back to the editor scene (at the next frame).
  void ReturnToEditor();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void DrawGui();
  engine::Subscription gui_;
  bool leaving_ = false;
};

}  // namespace quillbox
