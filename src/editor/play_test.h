#pragma once
// Play-testing the level in the editor: the editor's whole state is kept aside, the level runs
// alone in the game scene from its start, and the way back (PLAY_TEST_KEY or the overlay's
// button) loads the editor again, which takes its state back exactly as it was.

#include <optional>
#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "editor/tool_create_level.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace quillbox {

// What the editor keeps while a play-test runs.
struct EditorSession {
  ToolCreateLevel::State state;
  std::vector<EditHistory::Step> undo, redo;
  std::vector<int> selection;
  int position = 1;
  bool snapToGrid = true;
  float gridSize = 0.5f;
  float zoom = 1;
  engine::Vector2 pan{};
  std::string levelName;
  std::string previousLevelFile;                // the game's level file before the play-test
  std::optional<std::string> fileError;         // the level file did not parse and is still guarded
  std::vector<ToolCreateLevel::Record> inFile;  // what the level file holds
  std::string dataPath;                         // the player's data folder, kept out of the play-test

  // Set from the start of a play-test until the editor has taken it back.
  static std::optional<EditorSession>& Kept();
  // A play-test plays on a throw-away save in this folder of the data folder, emptied at each
  // start, with the first-launch screens seen: the player's own save and preferences are neither
  // read nor written. The level file the game scene reads is there too.
  static std::string PlayTestFolder(const std::string& dataPath);
  static std::string PlayTestFile(const std::string& dataPath);
  // Into the throw-away save (false when its folder cannot be made), and back to `dataPath`.
  static bool EnterThrowAwaySave(const std::string& dataPath);
  static void LeaveThrowAwaySave(const std::string& dataPath);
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
