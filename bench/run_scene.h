#pragma once
// The game scene as the program opens it headless, with the built-in player and the ads
// stand-in (a run that needs the rewarded video's revive gets it, as in the program).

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

struct RunScene {
  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w;
  quillbox::Manager* manager = nullptr;
  // `seed` fixes the random numbers, so a run goes the same way every time.
  explicit RunScene(float dt, std::optional<unsigned> seed = std::nullopt) : w(dt) {
    engine::Debug::SetMuted(true);
    if (seed) engine::Random::InitState(*seed);
    testing_support::ResetForGameScene();
    quillbox::SceneManagers::Initialize(w.world());
    quillbox::GoogleAdsManager::Initialize(w.world());
    w->AddSystem(std::make_unique<quillbox::AutoPlayer>(), {engine::FramePhase::PollInput});
    w.LoadScene("MainGame");
    manager = w->FindObjectOfType<quillbox::Manager>();
  }
  ~RunScene() { quillbox::SceneManagers::ResetForTests(); }
};
