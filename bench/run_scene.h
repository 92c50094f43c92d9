#pragma once
// The game scene as the program opens it headless, with the built-in player and the ads
// stand-in (a run that needs the rewarded video's revive gets it, as in the program).

#include <chrono>
#include <memory>
#include <optional>

#include "autoplay/auto_player.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "gameplay/manager.h"
#include "services/google_ads_manager.h"
#include "support/game_scene.h"
#include "support/headless_world.h"

// The built-in player, with the wall time of its own work added up: a run's time less this is
// what the run costs without it.
class TimedAutoPlayer final : public engine::EngineSystem {
 public:
  void Run(engine::World& world, engine::FramePhase phase, float dt) override {
    const auto start = std::chrono::steady_clock::now();
    player_.Run(world, phase, dt);
    seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  double seconds() const { return seconds_; }

 private:
  quillbox::AutoPlayer player_;
  double seconds_ = 0;
};

struct RunScene {
  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w;
  quillbox::Manager* manager = nullptr;
  TimedAutoPlayer* autoPlayer = nullptr;
  // `seed` fixes the random numbers, so a run goes the same way every time.
  explicit RunScene(float dt, std::optional<unsigned> seed = std::nullopt) : w(dt) {
    engine::Debug::SetMuted(true);
    if (seed) engine::Random::InitState(*seed);
    testing_support::ResetForGameScene();
    quillbox::SceneManagers::Initialize(w.world());
    quillbox::GoogleAdsManager::Initialize(w.world());
    auto player = std::make_unique<TimedAutoPlayer>();
    autoPlayer = player.get();
    w->AddSystem(std::move(player), {engine::FramePhase::PollInput});
    w.LoadScene("MainGame");
    manager = w->FindObjectOfType<quillbox::Manager>();
  }
  ~RunScene() { quillbox::SceneManagers::ResetForTests(); }
};
