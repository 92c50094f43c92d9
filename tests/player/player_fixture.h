#pragma once
// The shipped character template in a headless world on a long strip of ground, with input that
// arrives the way live input does (at the start of a frame) and a record of what the character
// told the run controller.

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound_manager.h"
#include "data/game_types.h"
#include "engine/base/log.h"
#include "engine/core/engine_system.h"
#include "engine/core/layers.h"
#include "engine/core/template_asset.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/resources.h"
#include "player/player_controller.h"
#include "support/headless_world.h"

namespace player_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using quillbox::PlayerController;

constexpr float kGroundTop = -3.0f;

// Input applied at the start of the next frame, after the frame's "this frame" flags are cleared,
// as SDL events and the scripted input are.
class QueuedInput : public engine::EngineSystem {
 public:
  void Run(engine::World& world, engine::FramePhase, float) override {
    auto actions = std::move(pending_);
    pending_.clear();
    for (auto& a : actions) a(world.input());
  }
  void Add(std::function<void(engine::InputState&)> action) { pending_.push_back(std::move(action)); }

 private:
  std::vector<std::function<void(engine::InputState&)>> pending_;
};

// What the character reported.
struct Reports {
  int deaths = 0;
  std::vector<quillbox::Item> eaten;
  std::vector<std::pair<quillbox::Item, quillbox::TypeSpecialItem>> special;
};

class PlayerTest : public ::testing::Test {
 protected:
  explicit PlayerTest(float dt = 0.02f) : w(dt) {
    auto queue = std::make_unique<QueuedInput>();
    input = queue.get();
    w->AddSystem(std::move(queue), {engine::FramePhase::PollInput});
    quillbox::SoundManager::isPlayJump1 = false;
    quillbox::SoundManager::isPlayDog1 = false;
  }

  // A static box; `top` is the y of its upper face.
  GameObject* Block(const char* layer, float centreX, float top, Vector2 size, const std::string& name = "Block") {
    GameObject* g = w->CreateGameObject(name);
    g->SetLayer(engine::Layers::NameToLayer(layer));
    g->transform().SetPosition(Vector3(centreX, top - size.y * 0.5f, 0));
    g->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return g;
  }
  GameObject* Ground() { return Block("Ground", 0, kGroundTop, {400, 1}, "Ground"); }

  // The shipped character with its feet at `feet`, allowed to move (as the run controller leaves
  // it) unless told otherwise, reporting into `reports`.
  PlayerController* Spawn(Vector3 feet = {0, kGroundTop, 0}, bool canMove = true) {
    auto prefab = engine::Resources::Require<engine::TemplateAsset>("prefabs/Player");
    GameObject* g = w->Instantiate(*prefab, feet, engine::Quaternion::identity());
    auto* p = g->GetComponent<PlayerController>();
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->SetCanMove(canMove);
    p->OnPlayerDead = engine::Callback<>::Unguarded([this] { ++reports.deaths; });
    p->OnPlayerEatItem =
        engine::Callback<quillbox::Item>::Unguarded([this](quillbox::Item item) { reports.eaten.push_back(item); });
    p->OnPlayerEatSpecialItem = engine::Callback<quillbox::Item, quillbox::TypeSpecialItem>::Unguarded(
        [this](quillbox::Item item, quillbox::TypeSpecialItem type) {
          reports.special.push_back({item, type});
        });
    player = engine::Ref<PlayerController>(p);
    return p;
  }
  // Ground, a character standing on it (settled for a few frames).
  PlayerController* SpawnOnGround() {
    Ground();
    PlayerController* p = Spawn();
    w.Step(5);
    return p;
  }

  void Press(const char* button) {
    input->Add([b = std::string(button)](engine::InputState& in) { in.PressButton(b); });
  }
  void Release(const char* button) {
    input->Add([b = std::string(button)](engine::InputState& in) { in.ReleaseButton(b); });
  }
  void KeyDown(engine::KeyCode key) {
    input->Add([key](engine::InputState& in) { in.KeyDown(key); });
  }
  void KeyUp(engine::KeyCode key) {
    input->Add([key](engine::InputState& in) { in.KeyUp(key); });
  }
  // Press, hold for `frames` frames (the press frame included), release.
  void Tap(const char* button, int frames = 1) {
    Press(button);
    w.Step(frames);
    Release(button);
    w.Step();
  }

  // Steps until the character stands on the ground again (at most `limit` frames); false if not.
  bool StepUntilLanded(int limit = 400) {
    w.Step(2);
    for (int i = 0; i < limit; ++i) {
      if (player->isGround() && Body().velocity().y <= 0.01f) return true;
      w.Step();
    }
    return false;
  }

  engine::Rigidbody2D& Body() { return *player->rb(); }
  Vector3 Pos() { return player->transform().position(); }
  float Feet() { return Pos().y; }

  // A bare test world has no run state and no sound manager; their absence is logged here.
  engine::Debug::Capture log;
  testing_support::HeadlessWorld w;
  QueuedInput* input = nullptr;
  engine::Ref<PlayerController> player;
  Reports reports;
};

}  // namespace player_test
