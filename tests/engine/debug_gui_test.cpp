// Tool windows headless: ImGui frames run without a window, scripted clicks press their items
// through ImGui's own input, typed text reaches the active field, and scripted mouse events at
// screen or world points reach the input state.

#include "engine/ui/debug_gui.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/serialization/fields.h"
#include "engine/ui/input_script.h"
#include "support/headless_world.h"

namespace {

using testing_support::HeadlessWorld;

// Drives ImGui and the world's input state from text scripts, with no window. The onGui handler
// draws a button and a text field and registers each under a name, ScriptedInput performs the line
// due in each frame, and the test steps the world to chosen frames and looks at the results. The
// names in the script must match those given to TrackItem. The second test feeds the parser broken
// lines and checks that the error tells which line was wrong.
TEST(DebugGuiHeadless, ScriptedInputPressesButtonsTypesIntoFieldsAndMovesTheMouse) {
  engine::Screen::SetSize(1280, 720);
  HeadlessWorld w;
  engine::GameObject* cameraObject = w->CreateGameObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5;

  int presses = 0;
  char field[32] = "";
  engine::Subscription gui = engine::DebugGui::onGui().Subscribe([&] {
    ImGui::SetNextWindowPos(ImVec2(100, 100));
    ImGui::Begin("Tool");
    if (ImGui::Button("Press")) ++presses;
    engine::DebugGui::TrackItem("Tool/Press");
    ImGui::InputText("Field", field, sizeof field);
    engine::DebugGui::TrackItem("Tool/Field");
    ImGui::End();
  });
  w->AddSystem(std::make_unique<engine::ScriptedInput>(engine::ParseInputScript(
                   "3 click Tool/Press\n8 click Tool/Field\n12 text hello\n20 mouse down world 2.5 -1\n"
                   "22 mouse move 640 100\n24 mouse up 640 100\n",
                   "test")),
               {engine::FramePhase::PollInput});
  // Covers the two clicks and the text at frames 3, 8 and 12, and stops just before the mouse
  // press at frame 20.
  w.Step(19);
  EXPECT_EQ(presses, 1);
  EXPECT_STREQ(field, "hello");

  w.Step();  // frame 20
  const engine::Vector3 expected = cameraObject->GetComponent<engine::Camera>()->WorldToScreenPoint({2.5f, -1, 0});
  EXPECT_TRUE(w->input().IsPointerDown(engine::InputState::kMousePointer));
  EXPECT_NEAR(w->input().mousePosition().x, expected.x, 0.01f);
  EXPECT_NEAR(w->input().mousePosition().y, expected.y, 0.01f);
  // Frames 21 to 24 take in the move at 22 and the release at 24.
  w.Step(4);
  EXPECT_FALSE(w->input().IsPointerDown(engine::InputState::kMousePointer));
  EXPECT_EQ(w->input().mousePosition().x, 640);

  // A click on an item that was not drawn finds nothing.
  EXPECT_FALSE(engine::DebugGui::ClickItem("Tool/Nothing"));
}

TEST(DebugGuiHeadless, MalformedMouseAndTextLinesNameTheirLine) {
  // In turn: an unknown mouse action, a coordinate that is not a number, a missing coordinate and
  // a missing text.
  for (const char* line : {"4 mouse sideways 1 2", "4 mouse down world x 2", "4 mouse up 1", "4 text"}) {
    try {
      engine::ParseInputScript(std::string("1 press Jump\n") + line + "\n", "script");
      ADD_FAILURE() << line << " was accepted";
    } catch (const engine::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find("script:2:"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
