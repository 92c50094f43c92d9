// The level editor's window, headless in its own scene and driven by scripted input: the
// inspector of a selected mover refuses a duration out of range -- the status line and the
// trace say why, the level keeps its value and nothing is added to the history -- and takes
// one in range as one edit.

#include "editor/level_editor_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "data/movement_settings.h"
#include "editor/editor_fixture.h"
#include "engine/core/time.h"
#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/input_script.h"

namespace quillbox {
namespace {

using editor_test::Level;

class EditorWindowFixture {
 public:
  // `unsaved`: the levels an unsaved-edits file beside the level file kept last time.
  explicit EditorWindowFixture(const JsLevelData& level, const std::vector<JsLevelData>& unsaved = {}) {
    engine::Screen::SetSize(1280, 720);
    ToolCreateLevel::InAuthoring() = true;
    const std::string file = engine::Files::Combine(dir.path(), "levels.json");
    editor_test::WriteFile(file, LevelDataFile::Write(JsAllDataLevel({level})));
    if (!unsaved.empty()) editor_test::WriteFile(file + ".unsaved", LevelDataFile::Write(JsAllDataLevel(unsaved)));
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

  // Where the scene's stars stand, in the scene's order.
  std::vector<engine::Vector2> Stars() const {
    std::vector<engine::Vector2> stars;
    for (const JsItemData& item : window->tool().LevelInScene().listItem)
      if (item.type == TypeItem::Star) stars.push_back({item.localPosition.x, item.localPosition.y});
    return stars;
  }
  // A left click at a world point, with a modifier key held around it when one is named.
  void ClickAt(float x, float y, const std::string& modifier = "") {
    const std::string at = " world " + Number(x) + " " + Number(y);
    Hold(modifier, {{2, "mouse move" + at}, {3, "mouse down" + at}, {4, "mouse up" + at}});
  }
  // Edits the level and places a star at each x (y 0) with one choice of the palette.
  void EditAndPlaceStars(std::initializer_list<float> xs) {
    Run({{2, "click Levels/Edit"}, {4, "click Palette/Star"}});
    for (float x : xs) ClickAt(x, 0);
    Press("Escape");
  }
  // A drag of the left button from one world point to another.
  void Drag(float x0, float y0, float x1, float y1) {
    const std::string from = " world " + Number(x0) + " " + Number(y0);
    const std::string to = " world " + Number(x1) + " " + Number(y1);
    Run({{2, "mouse move" + from}, {3, "mouse down" + from}, {4, "mouse move" + to}, {5, "mouse up" + to}});
  }
  // A key pressed and let go, with a modifier key held around it when one is named.
  void Press(const std::string& key, const std::string& modifier = "") {
    Hold(modifier, {{2, "key down " + key}, {3, "key up " + key}});
  }
  size_t Count(const std::string& action) const {
    return static_cast<size_t>(std::count_if(editorTrace.begin(), editorTrace.end(),
                                             [&](const engine::Json& line) { return line["action"] == action; }));
  }

  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w{1.0f / 60.0f};

 private:
  static std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  void Hold(const std::string& modifier, std::vector<std::pair<int, std::string>> lines) {
    if (!modifier.empty()) {
      lines.insert(lines.begin(), {1, "key down " + modifier});
      lines.push_back({5, "key up " + modifier});
    }
    Run(lines);
  }

 public:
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

using Stars = std::vector<engine::Vector2>;

// Three stars placed in a row with one choice of the palette, then a box around two of them, a
// third added with Shift, all three dragged as one edit, and Ctrl taking one away again.
TEST(LevelEditorWindow, PlacesUntilEscapeAndSelectsByBoxAndModifierClicks) {
  EditorWindowFixture f(Level("Start"));
  ASSERT_NE(f.window, nullptr);
  f.EditAndPlaceStars({1, 2, 3});
  f.ClickAt(-2, 2);
  ASSERT_EQ(f.Stars(), (Stars{{1, 0}, {2, 0}, {3, 0}})) << "placed at each click, none after Escape";
  EXPECT_EQ(f.window->canvas().placing(), -1);
  const size_t steps = f.window->history().undo().size();

  f.Drag(0.5f, -0.5f, 2.5f, 0.5f);
  f.ClickAt(3, 0, "Left Shift");
  EXPECT_EQ(f.window->canvas().selection().size(), 3u) << "two in the box, one by Shift";
  EXPECT_EQ(f.window->history().undo().size(), steps) << "selecting is no edit";

  f.Drag(1, 0, 1, 1);
  EXPECT_EQ(f.Stars(), (Stars{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(f.window->history().undo().size(), steps + 1) << "the drag of three is one edit";
  f.ClickAt(2, 1, "Left Ctrl");
  f.Press("Z", "Left Ctrl");
  EXPECT_EQ(f.Stars(), (Stars{{1, 0}, {2, 0}, {3, 0}})) << "one undo takes back the whole drag";
  const int first = static_cast<int>(f.window->tool().ItemsInScene().size()) - 3;  // the ground comes first
  EXPECT_EQ(f.window->canvas().selection(), (std::vector<int>{first, first + 2})) << "Ctrl took the middle one away";
}

// The arrows move the selection a grid step, Shift a tenth of one; each press is its own edit.
TEST(LevelEditorWindow, ArrowsNudgeTheSelectionByTheGrid) {
  EditorWindowFixture f(Level("Start"));
  ASSERT_NE(f.window, nullptr);
  f.EditAndPlaceStars({1});
  ASSERT_EQ(f.Stars(), (Stars{{1, 0}}));
  struct Case {
    const char* key;
    const char* modifier;
    engine::Vector2 to;
  };
  for (const Case& c : {Case{"Right", "", {1.5f, 0}}, Case{"Up", "", {1.5f, 0.5f}},
                        Case{"Left", "Left Shift", {1.45f, 0.5f}}, Case{"Down", "Left Shift", {1.45f, 0.45f}}}) {
    const size_t steps = f.window->history().undo().size();
    f.Press(c.key, c.modifier);
    const Stars stars = f.Stars();
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_NEAR(stars[0].x, c.to.x, 1e-5) << c.key << " " << c.modifier;
    EXPECT_NEAR(stars[0].y, c.to.y, 1e-5) << c.key << " " << c.modifier;
    EXPECT_EQ(f.window->history().undo().size(), steps + 1) << c.key;
  }
}

// Pasted in the level copied from, the copies stand a grid step right and down of the last ones;
// in another level where the originals stood. Each paste is one edit.
TEST(LevelEditorWindow, CopyAndPasteWithinALevelAndIntoAnother) {
  EditorWindowFixture f(Level("Start"));
  ASSERT_NE(f.window, nullptr);
  f.EditAndPlaceStars({1});
  f.Press("C", "Left Ctrl");
  f.Press("V", "Left Ctrl");
  f.Press("V", "Left Ctrl");
  EXPECT_EQ(f.Stars(), (Stars{{1, 0}, {1.5f, -0.5f}, {2, -1}}));
  EXPECT_EQ(f.window->canvas().selection().size(), 1u) << "the pasted copy is selected";
  f.Run({{2, "click Levels/New"}});
  ASSERT_TRUE(f.Stars().empty());
  f.Press("V", "Left Ctrl");
  EXPECT_EQ(f.Stars(), (Stars{{1, 0}})) << "in another level, where the original stood";
  f.Run({{2, "click Levels/Undo"}});
  EXPECT_TRUE(f.Stars().empty());
}

// The wheel zooms about the pointer and the keys move and reset the view; a click then places
// at the world point under the pointer, as the guides show it.
TEST(LevelEditorWindow, ZoomAndPanKeepTheMouseOnTheWorld) {
  EditorWindowFixture f(Level("Start"));
  ASSERT_NE(f.window, nullptr);
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  f.Run({{2, "click Levels/Edit"}});
  f.Press("G");  // snap off
  ASSERT_FALSE(f.window->snapToGrid);
  const engine::Vector3 anchor = camera->ScreenToWorldPoint({640, 400, 0});
  const float fit = f.window->pixelsPerUnit();
  f.Run({{2, "mouse move 640 400"}, {3, "mouse wheel 2"}});
  EXPECT_NEAR(f.window->zoom(), 1.5625f, 1e-5);
  EXPECT_NEAR(f.window->pixelsPerUnit(), fit * 1.5625f, 1e-3);
  const engine::Vector3 still = camera->ScreenToWorldPoint({640, 400, 0});
  EXPECT_NEAR(still.x, anchor.x, 1e-3) << "the point under the pointer stays";
  EXPECT_NEAR(still.y, anchor.y, 1e-3);

  const float ppu = f.window->pixelsPerUnit();
  f.Run({{2, "click Palette/Star"}, {6, "mouse move 800 300"}, {7, "mouse down 800 300"}, {8, "mouse up 800 300"}});
  const Stars stars = f.Stars();
  ASSERT_EQ(stars.size(), 1u);
  EXPECT_NEAR(stars[0].x, anchor.x + 160 / ppu, 1e-3);
  EXPECT_NEAR(stars[0].y, anchor.y - 100 / ppu, 1e-3);

  const float step = 0.1f * camera->orthographicSize;
  f.Press("Right", "Left Ctrl");
  EXPECT_NEAR(camera->ScreenToWorldPoint({640, 400, 0}).x, anchor.x + step, 1e-3);
  EXPECT_EQ(f.Stars(), stars) << "Ctrl+arrows move the view, not the selection";
  f.Press("0");
  EXPECT_EQ(f.window->zoom(), 1.0f);
  EXPECT_NEAR(f.window->pixelsPerUnit(), fit, 1e-4);
  EXPECT_NEAR(camera->ScreenToWorldPoint({640, 400, 0}).x, anchor.x, 1e-3);
}

// Opened beside the edits kept last time, the editor asks first and edits nothing until told:
// Restore takes them as one edit (undone, the list is the file's again); Discard removes them.
TEST(LevelEditorWindow, AsksToRestoreOrDiscardTheEditsKeptLastTime) {
  JsLevelData kept = Level("Kept", 2);
  for (const std::string& answer : {"Restore", "Discard"}) {
    EditorWindowFixture f(Level("Start"), {Level("Start"), kept});
    ASSERT_NE(f.window, nullptr);
    const std::string unsaved = f.window->history().UnsavedFile();
    f.Press("Delete");
    f.Run({{2, "click Levels/Edit"}});
    EXPECT_EQ(f.Count("restore_asked"), 1u) << answer;
    EXPECT_EQ(f.Count("edit"), 0u) << answer << ": nothing is edited before the answer";
    f.Run({{2, "click Restore?/" + answer}});
    if (answer == std::string("Restore")) {
      ASSERT_EQ(f.window->tool().listLevel.size(), 2u);
      EXPECT_EQ(*f.window->tool().listLevel[1], kept);
      EXPECT_EQ(f.window->tool().LevelInScene(), kept) << "the last kept level is open";
      EXPECT_EQ(f.window->tool().indexLevelEditing, 1);
      EXPECT_TRUE(engine::Files::Exists(unsaved)) << "kept until saved";
      f.Run({{2, "click Levels/Undo"}});
      EXPECT_EQ(f.window->tool().listLevel.size(), 1u);
      EXPECT_FALSE(f.window->history().unsaved());
    } else {
      EXPECT_EQ(f.window->tool().listLevel.size(), 1u);
      EXPECT_FALSE(engine::Files::Exists(unsaved));
    }
    f.Run({{2, "click Levels/Edit"}});
    EXPECT_EQ(f.Count("edit"), 1u) << answer << ": answered, the editor edits again";
  }
}

}  // namespace
}  // namespace quillbox
