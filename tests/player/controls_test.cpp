// The auxiliary controls: the stick's class-wide move and stand events, and the tank steering.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "player/control_manager.h"
#include "player/player_move_controls.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using quillbox::ControlManager;

class ControlsTest : public PlayerTest {
 protected:
  ControlsTest() {
    w->CreateGameObject("Controls")->AddComponent<ControlManager>();
    moves = ControlManager::OnMoveControl.Subscribe(
        [this](float h, float v) { heard.push_back("move " + std::to_string(h) + " " + std::to_string(v)); });
    stands = ControlManager::OnStandControl.Subscribe([this] { heard.push_back("stand"); });
  }
  void Stick(float h, float v) {
    input->Add([h, v](engine::InputState& in) {
      in.SetAxis("Horizontal", h);
      in.SetAxis("Vertical", v);
    });
  }

  std::vector<std::string> heard;
  engine::Subscription moves, stands;
};

TEST_F(ControlsTest, ThePushedStickMovesAndItsReleaseStands) {
  Stick(0.7f, 0.0f);
  w.Step();
  EXPECT_TRUE(heard.empty());  // nothing without Fire1

  Press("Fire1");
  w.Step();
  Stick(0.2f, -0.6f);
  w.Step();
  Stick(0.3f, 0.4f);  // inside the dead zone on both axes
  w.Step();
  Release("Fire1");
  w.Step();
  EXPECT_EQ(heard,
            (std::vector<std::string>{"move " + std::to_string(0.7f) + " " + std::to_string(0.0f),
                                      "move " + std::to_string(0.2f) + " " + std::to_string(-0.6f), "stand", "stand"}));

  // A release without a move before it says nothing more.
  heard.clear();
  Press("Fire1");
  w.Step();
  Release("Fire1");
  w.Step();
  EXPECT_EQ(heard, std::vector<std::string>{"stand"});  // the held frame only
}

TEST_F(ControlsTest, TankSteeringTurnsAboutTheVerticalAxisAndMovesAlongDepth) {
  GameObject* g = w->CreateGameObject("Tank");
  auto* steer = g->AddComponent<quillbox::PlayerMoveControls>();
  w.Step();  // the frame time is now w.dt()
  steer->Move(0, 1);
  EXPECT_NEAR(g->transform().position().z, w.dt() * steer->speedMove, 1e-5f);
  steer->Move(1, 0);
  EXPECT_NEAR(g->transform().rotation().EulerAngles().y, w.dt() * steer->speedRotation, 1e-3f);
  const engine::Vector3 before = g->transform().position();
  steer->Move(0, -1);
  const engine::Vector3 moved = g->transform().position() - before;
  const float turn = w.dt() * steer->speedRotation * 3.14159265f / 180;
  EXPECT_NEAR(moved.x, -std::sin(turn) * w.dt() * steer->speedMove, 1e-5f);
  EXPECT_NEAR(moved.z, -std::cos(turn) * w.dt() * steer->speedMove, 1e-5f);
}

}  // namespace
}  // namespace player_test
