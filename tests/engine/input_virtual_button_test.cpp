// The virtual buttons' pressed / held / released frames from the keyboard, on-screen controls
// (touch and mouse, several fingers), scripted input and a gamepad.

#include <SDL_gamecontroller.h>
#include <gtest/gtest.h>

#include "engine/ui/input_script.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/virtual_button.h"
#include "engine/ui_test_scene.h"
#include "support/headless_world.h"

namespace {

using testing_support::HeadlessWorld;

// Applies input while the next frame reads its events, as the window does.
struct Inject : engine::EngineSystem {
  // Input for one frame only: Run clears it after the call, so a test must set it again for each
  // frame that needs input. Empty means a frame without input.
  std::function<void(engine::InputState&)> next;
  void Run(engine::World& w, engine::FramePhase, float) override {
    if (next) next(w.input());
    next = nullptr;
  }
};

// The world owns the system, so the reference is fetched back from it by type and must not be used
// after the world is gone.
Inject& AddInject(HeadlessWorld& w) {
  w->AddSystem(std::make_unique<Inject>(), {engine::FramePhase::PollInput});
  return *w->GetSystem<Inject>();
}

// "down" pressed this frame, "held", "up" released this frame.
std::string Frame(const engine::World& w, const char* button) {
  // The cast is there to reach input() from a const world; the state is only queried.
  const engine::InputState& in = const_cast<engine::World&>(w).input();
  std::string s;
  if (in.GetButtonDown(button)) s += "down ";
  if (in.GetButton(button)) s += "held ";
  if (in.GetButtonUp(button)) s += "up ";
  // Drops the space that follows the last word. The words are independent: a press and release
  // within one frame gives "down up" without "held".
  return s.empty() ? "-" : s.substr(0, s.size() - 1);
}

TEST(InputVirtualButtons, Keyboard) {
  HeadlessWorld w;
  Inject& inject = AddInject(w);
  std::vector<std::string> frames;
  // Runs one frame with the given input and records both buttons as "Jump / Hold".
  auto step = [&](std::function<void(engine::InputState&)> input) {
    inject.next = std::move(input);
    w.Step();
    frames.push_back(Frame(w.world(), "Jump") + " / " + Frame(w.world(), "Hold"));
  };
  step([](engine::InputState& in) { in.KeyDown(SDLK_SPACE); });
  step(nullptr);
  // Up goes down before Space is lifted, in the same frame. Jump therefore stays "held" with
  // neither a new "down" nor an "up", while the A key starts Hold.
  step([](engine::InputState& in) {
    in.KeyDown(SDLK_UP);  // a second key on the same button
    in.KeyUp(SDLK_SPACE);
    in.KeyDown(SDLK_a);
  });
  step([](engine::InputState& in) { in.KeyUp(SDLK_UP); });
  step([](engine::InputState& in) { in.KeyUp(SDLK_a); });
  EXPECT_EQ(frames, (std::vector<std::string>{"down held / -", "held / -", "held / down held", "up / held", "- / up"}));
  EXPECT_FALSE(w->input().GetKey(SDLK_a));
}

class OnScreenControls : public ::testing::Test {
 protected:
  OnScreenControls() {
    engine::GameObject* canvas = ui_test::MakeCanvas(w.world());
    // 1280x720 shows 1920x1080 at 2/3: the button's 200 units are 133 pixels, centred at (200, 200).
    auto* rt = ui_test::MakeRect(w.world(), canvas, "Jump", {0, 0}, {0, 0}, {200, 200}, {300, 300});
    button = rt->gameObject().AddComponent<engine::VirtualButton>();
    button->buttonName = "Jump";
    // The control goes through one frame before any pointer arrives. This is frame 1, so the first
    // step of each test is frame 2.
    w.Step();
  }
  // Declared before the world, so the size is set when the world is built and the canvas laid out.
  ui_test::ScreenSize screen{1280, 720};
  HeadlessWorld w;
  engine::VirtualButton* button;
  // The button's centre. It reaches about 67 pixels each way, from 133 to 267, so (210, 190) hits
  // it and (900, 600) misses.
  const engine::Vector2 on{200, 200};
};

// Each pointer is followed by its id: the second finger brings no new "down", and lifting the
// first brings no "up" while the second still holds. Finger 3 goes down beside the button and
// stays down, which does not keep the mouse from pressing it.
TEST_F(OnScreenControls, EachFingerHoldsTheButtonUntilItLifts) {
  auto& input = w->input();
  std::vector<std::string> frames;
  auto step = [&] {
    w.Step();
    frames.push_back(Frame(w.world(), "Jump"));
  };
  input.PointerDown(1, on);
  step();
  input.PointerDown(2, {210, 190});
  step();
  input.PointerMove(1, {900, 600});  // slides off: still holds
  input.PointerUp(1, {900, 600});
  step();
  input.PointerUp(2, on);
  step();
  step();
  input.PointerDown(3, {900, 600});  // elsewhere
  step();
  input.PointerDown(engine::InputState::kMousePointer, on);
  step();
  input.PointerUp(engine::InputState::kMousePointer, on);
  step();
  EXPECT_EQ(frames, (std::vector<std::string>{"down held", "held", "held", "up", "-", "-", "down held", "up"}));
}

TEST_F(OnScreenControls, LosingFocusOrTheControlReleasesIt) {
  Inject& inject = AddInject(w);
  w->input().PointerDown(1, on);
  w.Step();
  // Finger 1 is still down at this point, so the "up" comes from ReleaseAll alone.
  inject.next = [](engine::InputState& in) { in.ReleaseAll(); };  // focus lost
  w.Step();
  EXPECT_EQ(Frame(w.world(), "Jump"), "up");
  w->input().PointerUp(1, on);
  w.Step();
  EXPECT_EQ(Frame(w.world(), "Jump"), "-") << "the late release changes nothing";
  w->input().PointerDown(2, on);
  w.Step();
  EXPECT_EQ(Frame(w.world(), "Jump"), "down held");
  // The object is switched off during the frame with finger 2 still on it; the button must not be
  // left held.
  inject.next = [this](engine::InputState&) { button->gameObject().SetActive(false); };
  w.Step();
  EXPECT_EQ(Frame(w.world(), "Jump"), "up") << "a control that goes away lets go";
}

TEST_F(OnScreenControls, ScriptedPressesAndTapsTakeTheSamePath) {
  w->AddSystem(std::make_unique<engine::ScriptedInput>(engine::ParseInputScript(
                   "3 press Jump\n5 release Jump\n7 tap 200 200\n9 key down Space\n10 key up Space\n", "test")),
               {engine::FramePhase::PollInput});
  std::vector<std::string> frames;
  // The fixture has already run frame 1, so the records go from 2 to 10. The tap at frame 7
  // presses and lifts within that frame, hence "down up".
  while (w->time().frameCount < 10) {
    w.Step();
    frames.push_back(std::to_string(w->time().frameCount) + ":" + Frame(w.world(), "Jump"));
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"2:-", "3:down held", "4:held", "5:up", "6:-", "7:down up", "8:-",
                                              "9:down held", "10:up"}));
}

TEST(InputVirtualButtons, GamepadSouthJumpsAndWestHolds) {
  HeadlessWorld w;
  Inject& inject = AddInject(w);
  // SDL names the south button A and the west button X. They are pressed on two different pads,
  // and both reach the same virtual buttons.
  inject.next = [](engine::InputState& in) {
    in.GamepadButtonDown(0, SDL_CONTROLLER_BUTTON_A);
    in.GamepadButtonDown(1, SDL_CONTROLLER_BUTTON_X);
  };
  w.Step();
  EXPECT_EQ(Frame(w.world(), "Jump"), "down held");
  EXPECT_EQ(Frame(w.world(), "Hold"), "down held");
  inject.next = [](engine::InputState& in) {
    // Only pad 0 lets go, so Hold stays held by pad 1.
    in.GamepadButtonUp(0, SDL_CONTROLLER_BUTTON_A);
    in.GamepadStick(0.1f, -0.9f);
  };
  w.Step();
  EXPECT_EQ(Frame(w.world(), "Jump"), "up");
  EXPECT_EQ(Frame(w.world(), "Hold"), "held");
  EXPECT_EQ(w->input().GetAxis("Horizontal"), 0) << "inside the dead zone";
  // Outside the dead zone the stick's value passes through unscaled.
  EXPECT_FLOAT_EQ(w->input().GetAxis("Vertical"), -0.9f);
}

}  // namespace
