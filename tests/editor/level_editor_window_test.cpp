// The level editor's window, headless in its own scene and driven by scripted input: the
// inspector of a selected mover refuses a duration out of range -- the status line and the
// trace say why, the level keeps its value and nothing is added to the history -- and takes
// one in range as one edit.

#include "editor/level_editor_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/movement_settings.h"
#include "editor/editor_fixture.h"
#include "engine/core/time.h"
#include "engine/platform/trace.h"
#include "engine/render/screen.h"
#include "engine/ui/input_script.h"

namespace quillbox {
namespace {

using editor_test::Level;

class EditorWindowFixture {
 public:
  explicit EditorWindowFixture(const JsLevelData& level) {
    engine::Screen::SetSize(1280, 720);
    ToolCreateLevel::InAuthoring() = true;
    const std::string file = engine::Files::Combine(dir.path(), "levels.json");
    editor_test::WriteFile(file, LevelDataFile::Write(JsAllDataLevel({level})));
    ToolCreateLevel::LevelFileOverride() = file;
    engine::Trace::SetObserver([this](const engine::Json& line) {
      if (line["event"] == "editor") editorTrace.push_back(line);
    });
    w.LoadScene("Editor");
    window = w->FindObjectOfType<LevelEditorWindow>();
  }
  ~EditorWindowFixture() {
    engine::Trace::SetObserver(nullptr);
    ToolCreateLevel::InAuthoring() = false;
    ToolCreateLevel::LevelFileOverride().clear();
  }
  // Runs `lines` ("<frames from now> <event>") to their end and a few frames more.
  void Run(const std::vector<std::pair<int, std::string>>& lines) {
    const int now = w->time().frameCount;
    std::string script;
    int last = 0;
    for (const auto& [after, event] : lines) {
      script += std::to_string(now + after) + " " + event + "\n";
      last = std::max(last, after);
    }
    w->AddSystem(std::make_unique<engine::ScriptedInput>(engine::ParseInputScript(script, "test")),
                 {engine::FramePhase::PollInput});
    w.Step(last + 4);
  }
  JsAnimatorPosition Movement(int item) const {
    return window->tool()
        .ItemsInScene()[static_cast<size_t>(item)]
        ->GetComponentInChildren<IMovementSettings>(true)
        ->GetMovementSettings();
  }

  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w{1.0f / 60.0f};
  LevelEditorWindow* window = nullptr;
  std::vector<engine::Json> editorTrace;
};

TEST(LevelEditorWindow, TheInspectorRefusesADurationOutOfRangeAndTakesOneInRange) {
  JsLevelData level = Level("Moving");
  JsItemData mover;
  mover.type = TypeItem::BarrierMove;
  mover.localPosition = {1, -2, 0};
  mover.animatorPosition = JsAnimatorPosition{TypeMoveTransform::Move_Horizontal_To_Left, true, 2, 1.5f, false};
  level.listItem.push_back(mover);
  const int moverItem = static_cast<int>(level.listItem.size()) - 1;
  EditorWindowFixture f(level);
  ASSERT_NE(f.window, nullptr);

  // Edit the level, select the mover, type 75 seconds and let the field go.
  f.Run({{2, "click Levels/Edit"},
         {6, "mouse move world 1 -2"},
         {8, "mouse down world 1 -2"},
         {10, "mouse up world 1 -2"},
         {14, "click Selected/Movement/Duration"},
         {18, "text 75"},
         {22, "mouse down 640 10"},
         {23, "mouse up 640 10"}});
  ASSERT_EQ(f.window->selected(), moverItem);
  EXPECT_EQ(f.window->tool().text, "Duration: 75 s is outside 0 .. 60 s; not taken");
  EXPECT_EQ(f.Movement(moverItem).timeToMove, 1.5f);
  std::vector<engine::Json> refused;
  for (const auto& line : f.editorTrace)
    if (line["action"] == "refused") refused.push_back(line);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]["field"], "Selected/Movement/Duration");
  const size_t undo = f.window->history().undo().size();

  f.Run({{2, "click Selected/Movement/Duration"}, {6, "text 2.5"}, {10, "mouse down 640 10"}, {11, "mouse up 640 10"}});
  EXPECT_EQ(f.Movement(moverItem).timeToMove, 2.5f);
  EXPECT_EQ(f.window->history().undo().size(), undo + 1) << "the typing is one edit";
  EXPECT_EQ(f.window->tool().LevelInScene().listItem[static_cast<size_t>(moverItem)].animatorPosition->timeToMove,
            2.5f);
  f.Run({{2, "click Levels/Undo"}});
  EXPECT_EQ(f.Movement(moverItem).timeToMove, 1.5f);
}

// Scripted input reaches tool fields as typed keys and text, two clicks a frame apart both act,
// and a combo box's choice is a path of its own.
TEST(LevelEditorWindow, ScriptedKeysTextCloseClicksAndComboChoicesAllArrive) {
  EditorWindowFixture f(Level("Start"));
  ASSERT_NE(f.window, nullptr);
  f.Run({{2, "click Levels/Edit"},
         {3, "click Level/Name"},
         {4, "key down End"},
         {5, "key up End"},
         {6, "key down Backspace"},
         {7, "key up Backspace"},
         {8, "text Q"},
         {10, "key down Return"},
         {11, "key up Return"}});
  EXPECT_EQ(f.window->tool().nameLevel, "StarQ");

  f.Run({{2, "click Palette/Star"}, {3, "click Palette/Ground"}});
  f.w.Step(6);  // the second click waits for the first to let go
  const int placing = f.window->canvas().placing();
  ASSERT_GE(placing, 0);
  EXPECT_EQ(f.window->tool().GetNameAllItem()[static_cast<size_t>(placing)], "Ground")
      << "the second click, a frame after the first, chose";

  // Back to back: the choice waits for the list the first click opens.
  f.Run({{2, "click Level/Boss"}, {3, "click Level/Boss/Boss1_Low"}});
  f.w.Step(6);
  EXPECT_EQ(f.window->tool().typeLevel, TypeBoss::Boss1_Low);
}

// The status bar at the narrowest window the editor is made for: the hints fit, and a long
// message is cut before them.
TEST(LevelEditorWindow, TheStatusBarKeepsItsHintsClearOfALongMessage) {
  EditorWindowFixture f(Level("Start"));
  ASSERT_NE(f.window, nullptr);
  for (const std::string& message : {std::string("Saved"), std::string(400, 'W')}) {
    f.window->tool().text = message;
    f.w.Step(3);
    const auto& layout = f.window->statusLayout();
    EXPECT_LE(layout.textRight, layout.hintsLeft) << message.size() << " characters";
    EXPECT_LE(layout.hintsRight, 1280.0f);
    EXPECT_GT(layout.hintsRight, layout.hintsLeft);
  }
  const auto width = [](const std::string& s) { return static_cast<float>(s.size()); };
  EXPECT_EQ(LevelEditorWindow::FitText("short", 10, width), "short");
  EXPECT_EQ(LevelEditorWindow::FitText("a longer message", 10, width), "a longe...");
  EXPECT_EQ(LevelEditorWindow::FitText("ab\u00e9\u00e9\u00e9", 7, width), "ab\u00e9...")
      << "not cut inside a character";
}

// Closing asks while the level file lacks an edit, and not otherwise.
TEST(LevelEditorWindow, ClosingWithUnsavedEditsAsksFirst) {
  EditorWindowFixture f(Level("Start"));
  ASSERT_NE(f.window, nullptr);
  auto asked = [&] {
    return std::count_if(f.editorTrace.begin(), f.editorTrace.end(),
                         [](const engine::Json& line) { return line["action"] == "close_asked"; });
  };
  f.Run({{2, "click Levels/Edit"},
         {4, "click Palette/Star"},
         {8, "mouse move world 1 0"},
         {10, "mouse down world 1 0"},
         {12, "mouse up world 1 0"},
         {16, "close"}});
  EXPECT_EQ(asked(), 1);
  EXPECT_FALSE(f.w->quitRequested());
  f.Run({{2, "click Close?/Keep editing"}, {8, "close"}, {12, "click Close?/Close anyway"}});
  EXPECT_EQ(asked(), 2);
  EXPECT_TRUE(f.w->quitRequested());
  EXPECT_TRUE(engine::Files::Exists(f.window->history().UnsavedFile())) << "the edits stay beside the file";
}

}  // namespace
}  // namespace quillbox
