#pragma once
// Runs one play-through of the game scene: builds the first level, creates the character (again
// after each death), builds the next level after each camera step, turns pick-ups into score,
// lives and energy, applies the special items chosen for the run and takes a life at each death.

#include "data/game_types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/serialization/field_declaration.h"
#include "engine/serialization/object_fields.h"
#include "engine/core/routine.h"
#include "engine/serialization/template_asset.h"

namespace quillbox {

class CreateLevel;
class FollowCamera;
class PlayerController;

class Manager : public engine::Component {
  QB_COMPONENT(Manager, engine::Component)

 public:
  // Authored.
  engine::Prefab templatePopupRevive;
  engine::Prefab templatePopupGameOver;
  engine::Prefab templateEatSpecialItem;
  engine::Prefab templatePlayer;
  engine::Ref<FollowCamera> followCamera;
  engine::Ref<CreateLevel> createLevel;
  engine::Ref<engine::GameObject> popupParent;

  // Run time.
  engine::Ref<PlayerController> currentPlayer;  // the living character, or the dying one
  engine::Ref<engine::GameObject> currentBoss;
  bool isGameOver = false;

  // Where a character starts a run.
  static constexpr engine::Vector3 kFirstPlayerPosition{0, 3, 0};
  // How far left of the screen a respawned character enters.
  static constexpr float kRespawnBehindScreen = 3.0f;
  // Without a game-over popup the run restarts after this pause.
  static constexpr float kReplayDelayWithoutPopup = 2.0f;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, templatePopupRevive);
    QB_FIELD(v, templatePopupGameOver);
    QB_FIELD(v, templateEatSpecialItem);
    QB_FIELD(v, templatePlayer);
    QB_FIELD(v, followCamera);
    QB_FIELD(v, createLevel);
    QB_FIELD(v, popupParent);
  }

  void CreatePlayer(engine::Vector3 pos);
  void ResetPlayer();
  void ActiveSupportItemBeforStartGame();
  void ActiveSupportItemOnPlayer(PlayerController& player);
  void OnPlayerEatItem(Item item);
  void OnPlayerEatSpecialItem(Item item, TypeSpecialItem type);
  void OnPlayerDead();
  void OnStartMoveCamera();
  void OnMoveCameraDone(engine::Vector3 pos);
  void PauseGame() {}

  // The end of the run: the revive offer or game over.
  void CheckShowRevive();
  void ShowPopupGameOver(bool isShowWinner);
  // Starts a boss fight when the level now on screen holds a boss (once the arena exists).
  void CheckToShowBoss() {}

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine ReplayAfter(float seconds);
  void WriteProgress(const char* why);
  engine::Subscription pauseSubscription_;
};

}  // namespace quillbox
