// The inspector of any record's fields: what it offers for each field (label, unit and range
// from the declaration, the widget by the field's type, paths for scripted input), and, drawn
// headless with scripted input, that a typed value out of range is refused and the field given
// back, that step buttons stop at the bounds, and that choices and ticks are edits by themselves.

#include "engine/ui/field_inspector.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/screen.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/input_script.h"
#include "support/headless_world.h"

namespace {

using Kind = engine::InspectorField::Kind;
using Show = engine::FieldInspector::Show;

enum class Mood : int { Calm = 0, Angry = 1 };
constexpr std::array<std::pair<Mood, std::string_view>, 2> kMoods{{{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}}};
// The Mood argument carries no information and only selects this overload. Templates in the
// inspector's header come before this declaration, so they can find it only by argument-dependent
// lookup, which is why it sits in the same namespace as Mood.
constexpr const auto& EnumChoices(Mood) { return kMoods; }

enum class Plain : int { A = 0 };  // no names: offered as its number

// The tests rely on these starting values: steps at 3 is two presses of + away from its bound of
// 5, and speed at 2 is what a refused entry must return to. Since steps has no label, its key
// serves as the last part of its path.
struct Gait {
  float speed = 2;
  int steps = 3;
  bool hops = false;
  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, speed, .label = "Speed", .unit = "units/s", .min = 0, .max = 10, .step = 0.5);
    QB_FIELD(v, steps, .min = 1, .max = 5, .step = 1);
    QB_FIELD(v, hops, .label = "Hops");
  }
};

// Holds one field for nearly every kind the inspector tells apart, with gait nested to show how
// paths grow. The order of the declarations is the order of the rows expected below.
struct Walker {
  std::string name = "w";
  engine::Vector3 at{};
  engine::Quaternion turn{};
  Mood mood = Mood::Calm;
  Plain plain = Plain::A;
  Gait gait;
  std::optional<Gait> spare;
  std::vector<int> marks{1, 2};
  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, name);
    // The label replaces the key in the widget's path, Tool/Position, while keyPath stays "at".
    // The range holds for each component by itself.
    QB_FIELD(v, at, .label = "Position", .unit = "units", .min = -5, .max = 5);
    QB_FIELD(v, turn);
    QB_FIELD(v, mood);
    QB_FIELD(v, plain);
    QB_FIELD(v, gait, .label = "Gait");
    QB_FIELD(v, spare);
    QB_FIELD(v, marks);
  }
};

TEST(FieldInspector, OffersEachFieldWithTheLabelUnitAndRangeItsDeclarationGives) {
  Walker walker;
  engine::FieldInspector inspector;
  // The callback is given the dotted key path, not the label path, so the nested field is
  // "gait.hops". Hiding it drops its row: eight fields of Walker and two of Gait leave ten.
  inspector.show = [](std::string_view key) {
    if (key == "gait.hops") return Show::Hide;
    return key == "name" ? Show::ReadOnly : Show::Edit;
  };
  struct Row {
    Kind kind;
    std::string path, keyPath, unit, range;
    bool readOnly;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows;
  for (const engine::InspectorField& f : inspector.Describe("Tool", walker))
    rows.push_back({f.kind, f.path, f.keyPath, f.unit, f.range, f.readOnly});
  // Rows come in declaration order, with a record's own row just before those of its fields. The
  // turn row has a degree unit though none is declared, and the empty optional and the list are
  // read-only although the callback answered Edit.
  const std::vector<Row> expected = {
      {Kind::Text, "Tool/name", "name", "", "", true},
      {Kind::Vector, "Tool/Position", "at", "units", "-5 .. 5 units", false},
      {Kind::Angles, "Tool/turn", "turn", "\xC2\xB0", "", false},
      {Kind::Choice, "Tool/mood", "mood", "", "", false},
      {Kind::Integer, "Tool/plain", "plain", "", "", false},
      {Kind::Record, "Tool/Gait", "gait", "", "", false},
      {Kind::Number, "Tool/Gait/Speed", "gait.speed", "units/s", "0 .. 10 units/s", false},
      {Kind::Integer, "Tool/Gait/steps", "gait.steps", "", "1 .. 5", false},
      {Kind::Absent, "Tool/spare", "spare", "", "", true},
      {Kind::List, "Tool/marks", "marks", "", "", true},
  };
  // Stops here on a mismatch, since the loop below indexes expected by the size of rows.
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(rows[i] == expected[i]) << "row " << i << ": " << rows[i].path;

  // With no show callback nothing is hidden, so hops is back as the third entry.
  const std::vector<engine::InspectorField> all = engine::FieldInspector().Describe("Tool", walker.gait);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].min, 0.0);
  EXPECT_EQ(all[0].max, 10.0);
  EXPECT_EQ(all[0].step, 0.5);
  EXPECT_EQ(all[2].kind, Kind::Tick);
  EXPECT_EQ(all[2].label, "Hops");
}

// A headless tool window that draws a walker's inspector every frame and keeps what it reported.
class InspectorWindow {
 public:
  // The callback captures this, so the window must stay where it was built. The tool window starts
  // at (100, 100), which puts the scripts' clicks at (5, 5) outside it.
  InspectorWindow() {
    engine::Screen::SetSize(1280, 720);
    gui_ = engine::DebugGui::onGui().Subscribe([this] {
      ImGui::SetNextWindowPos(ImVec2(100, 100));
      ImGui::SetNextWindowSize(ImVec2(420, 500));
      ImGui::Begin("Tool");
      const engine::InspectorEdits e = inspector.Draw("Tool", walker);
      edits.push_back(e);
      ImGui::End();
    });
  }
  // The number that starts each script line is the frame it acts on. Only the given number of
  // frames is run, so a test can check values midway and play the rest of the script with w.Step.
  void Run(const std::string& script, int frames) {
    w->AddSystem(std::make_unique<engine::ScriptedInput>(engine::ParseInputScript(script, "test")),
                 {engine::FramePhase::PollInput});
    w.Step(frames);
  }
  std::vector<std::string> Refusals() const {
    std::vector<std::string> out;
    for (const auto& e : edits)
      if (!e.refused.empty()) out.push_back(e.refusedPath + ": " + e.refused);
    return out;
  }
  // Counts the frames on which the flag was set. It equals the number of events only if each event
  // raises its flag for a single frame, which the exact counts below therefore check too.
  int Count(bool engine::InspectorEdits::*flag) const {
    int n = 0;
    for (const auto& e : edits) n += e.*flag ? 1 : 0;
    return n;
  }

  testing_support::HeadlessWorld w;
  Walker walker;
  engine::FieldInspector inspector;
  std::vector<engine::InspectorEdits> edits;

 private:
  // Declared last so that it is destroyed first, while the walker, inspector and edits its
  // callback uses still exist.
  engine::Subscription gui_;
};

TEST(FieldInspector, RefusesATypedValueOutOfRangeAndGivesTheFieldBackWhenLetGo) {
  InspectorWindow window;
  // Typed at once; then typed a key at a time, the first in range and taken, the second not; a
  // click outside the window lets each go.
  window.Run(
      "3 click Tool/Gait/Speed\n6 text 75\n9 mouse down 5 5\n10 mouse up 5 5\n"
      "14 click Tool/Gait/Speed\n17 text 7\n20 text 5\n23 mouse down 5 5\n24 mouse up 5 5\n",
      18);
  // Frame 18 lies between the 7 typed at frame 17 and the 5 typed at frame 20, which makes the
  // text 75.
  EXPECT_EQ(window.walker.gait.speed, 7) << "a value in range is taken as it is typed";
  window.w.Step(12);
  // The value returns to 2, from before the click, and not to the 7 accepted along the way.
  EXPECT_EQ(window.walker.gait.speed, 2) << "let go refused, the field has its value from when it was taken";
  EXPECT_EQ(window.Refusals(),
            (std::vector<std::string>{"Tool/Gait/Speed: Speed: 75 units/s is outside 0 .. 10 units/s; not taken",
                                      "Tool/Gait/Speed: Speed: 75 units/s is outside 0 .. 10 units/s; not taken"}))
      << "each refusal told once";
  EXPECT_EQ(window.Count(&engine::InspectorEdits::taken), 2);
  EXPECT_EQ(window.Count(&engine::InspectorEdits::letGo), 2);
  EXPECT_EQ(window.Count(&engine::InspectorEdits::chosen), 0);
}

TEST(FieldInspector, StepsStopAtTheBoundsIntegersRoundAndChoicesAreEditsByThemselves) {
  InspectorWindow window;
  window.Run(
      "3 click Tool/Gait/steps/+\n6 click Tool/Gait/steps/+\n9 click Tool/Gait/steps/+\n"
      "12 click Tool/Gait/steps\n15 text 1.6\n18 mouse down 5 5\n19 mouse up 5 5\n"
      "22 click Tool/mood\n27 click Tool/mood/Angry\n"
      "32 click Tool/Position/y\n35 text -6\n38 mouse down 5 5\n39 mouse up 5 5\n",
      14);
  EXPECT_EQ(window.walker.gait.steps, 5) << "two steps up from 3, the third stopped at the bound";
  // The third press changes nothing at the bound and so is not counted as a choice.
  EXPECT_EQ(window.Count(&engine::InspectorEdits::chosen), 2);
  window.w.Step(8);
  // Now at frame 22, after the typed text was let go at frames 18 and 19.
  EXPECT_EQ(window.walker.gait.steps, 2) << "1.6 rounds to 2";
  window.w.Step(10);
  EXPECT_EQ(window.walker.mood, Mood::Angry);
  // Only the pick of Angry was added; the typed 1.6 does not count as chosen.
  EXPECT_EQ(window.Count(&engine::InspectorEdits::chosen), 3);
  window.w.Step(12);
  EXPECT_EQ(window.walker.at.y, 0) << "each component keeps the range";
  // The list covers the whole run, so neither the step stopped at the bound nor the rounded 1.6
  // was reported as a refusal.
  EXPECT_EQ(window.Refusals(),
            (std::vector<std::string>{"Tool/Position/y: Position y: -6 units is outside -5 .. 5 units; not taken"}));
}

}  // namespace
