#pragma once
// Runs one play-through of the game scene: builds the first level, creates the character (again
// after each death), builds the next level after each camera step, turns pick-ups into score,
// lives and energy, applies the special items chosen for the run and takes a life at each death.
//
// Where the run stands is one RunPhase, changed only through SetPhase, which writes a "phase"
// trace line for every change. Game over is final within the scene.

#include <string_view>

#include "bosses/create_boss.h"
#include "data/game_types.h"
#include "data/level_data.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_fields.h"
#include "engine/core/routine.h"
#include "engine/core/template_asset.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class CreateLevel;
class FollowCamera;
class MapScenery;
class PlayerController;

// Where a run stands. Running is the ordinary state; the others hold the run until a popup, a
// walk or a boss is done, and GameOver lasts until the scene is left.
enum class RunPhase {
  Running,
  SpecialItemPopup,  // a picked-up special item is being announced; the character waits
  WalkingToArena,    // a boss level is on screen; the character walks to its middle
  BossEntrance,      // the arena closes and the boss comes in
  BossFight,
  AfterBoss,    // the boss is dead; its bonus flies to the character
  ReviveOffer,  // the last life is gone and a revive is on offer
  GameOver,
};

// The phase's name as the trace writes it ("Running", "GameOver", ...).
constexpr std::string_view ToName(RunPhase phase) {
  switch (phase) {
    case RunPhase::Running:
      return "Running";
    case RunPhase::SpecialItemPopup:
      return "SpecialItemPopup";
    case RunPhase::WalkingToArena:
      return "WalkingToArena";
    case RunPhase::BossEntrance:
      return "BossEntrance";
    case RunPhase::BossFight:
      return "BossFight";
    case RunPhase::AfterBoss:
      return "AfterBoss";
    case RunPhase::ReviveOffer:
      return "ReviveOffer";
    case RunPhase::GameOver:
      return "GameOver";
  }
  return {};
}

class Manager : public engine::Component {
  QB_COMPONENT(Manager, engine::Component)

 public:
  // Authored.
  engine::Prefab templatePopupRevive;     // the revive offer; without it the last life ends the run
  engine::Prefab templatePopupGameOver;   // without it the run replays after a pause
  engine::Prefab templateEatSpecialItem;  // the special-item announcement
  engine::Prefab templatePlayer;          // the character
  engine::Ref<FollowCamera> followCamera;
  engine::Ref<CreateLevel> createLevel;
  engine::Ref<CreateBoss> createBoss;           // the boss arena
  engine::Ref<engine::GameObject> popupParent;  // the UI node popups are created under
  engine::Ref<MapScenery> mapScenery;           // shows each map's scenery with its music

  // Run time.
  engine::Ref<PlayerController> currentPlayer;  // the living character, or the dying one
  engine::Ref<engine::GameObject> currentBoss;  // the boss on screen; empty when there is none

  RunPhase phase() const { return phase_; }
  // The run has ended, or its last boss is down: from then on deaths are ignored.
  bool isGameOver() const { return phase_ == RunPhase::GameOver || lastBossBeaten_; }
  // The run ended with its last boss beaten.
  bool isWinner() const { return phase_ == RunPhase::GameOver && lastBossBeaten_; }

  // Where a character starts a run.
  static constexpr engine::Vector3 kFirstPlayerPosition{0, 3, 0};
  // How far left of the screen a respawned character enters.
  static constexpr float kRespawnBehindScreen = 3.0f;
  // Seconds a character respawned inside an arena passes through the boss and its attacks.
  static constexpr float kArenaRespawnGrace = 1.5f;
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
    QB_FIELD(v, createBoss);
    QB_FIELD(v, popupParent);
    QB_FIELD(v, mapScenery);
  }

  // A copy of templatePlayer at `pos`, made currentPlayer, able to move, reporting to this
  // controller and watched by the main camera. Nothing without a template.
  void CreatePlayer(engine::Vector3 pos);
  // A new character after a death: mid-arena with a boss on screen, else 3 units left of the
  // screen at the height the last one had (0 when it fell out of the world).
  void ResetPlayer();
  // The special items of the run that act once, before the first frame.
  void ActiveSupportItemBeforStartGame();
  // The special items that every new character carries.
  void ActiveSupportItemOnPlayer(PlayerController& player);
  // Score, lives and energy of a pick-up; only positive parts count.
  void OnPlayerEatItem(Item item);
  // Announces a special item picked up, then unlocks and saves it when it is new (the
  // boss-attack item announces and unlocks nothing).
  void OnPlayerEatSpecialItem(Item item, TypeSpecialItem type);
  // The special-item popup, for every item picked up, new or not; the character waits, frozen,
  // until it is closed.
  void ShowPopupEatSpecialItem(TypeSpecialItem type);
  // Takes a life; the last one ends the run (CheckShowRevive). Ignored once the run is over.
  void OnPlayerDead();
  // Each camera step scores one point as it starts.
  void OnStartMoveCamera();
  // After a step: a boss check, the next level counter and the next level built ahead.
  void OnMoveCameraDone(engine::Vector3 pos);
  // Heard each time the pause popup opens. The popup itself stops game time, so the run has
  // nothing of its own to stop; the handler is where a run-side reaction would go.
  void PauseGame();

  // The last life is gone: the revive offer, once per run, or game over.
  void CheckShowRevive();
  // The revive offer (a boss on screen waits): a paid revive brings a new character, anything
  // else ends the run.
  void ShowPopupRevive();
  // Ends the run: adds the run's energy to the save, writes it and shows the game-over popup (or
  // replays after a pause when there is none). A second call does nothing.
  void ShowPopupGameOver(bool isShowWinner);
  // A new run in a fresh game scene; the levels and the copy of the special items unlocked before
  // the run stay.
  void Replay();
  // The game-over popup's menu button: back to the start scene.
  void BackToMenu();
  // Called first after each camera step: a boss level now on screen begins its fight. The
  // character walks through the level's objects to the middle of the screen, where the arena
  // closes and the boss comes in. Behind the revive offer the walk waits for a paid revive.
  void CheckToShowBoss();
  // The boss's entrance is over: the character runs again and the first attack item shows.
  // Behind the revive offer or after game over the boss waits, paused.
  void OnBossShowSuccess(engine::GameObject* boss);
  // The boss's health has run out: its bonus, then the run goes on or is won. A notification
  // without a current boss (a further hit on a dying one) is ignored.
  void OnBossDead();
  // The arena found no boss to fight; the run goes on past the level.
  void OnBossMissing();
  engine::Routine WaitBossDestroy(float delay, bool isLastBoss);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  // The loop and the scenery of the map the level counter is in.
  void PlayMapMusic();
  // The only way the phase changes; a change is traced. Nothing leaves GameOver.
  void SetPhase(RunPhase next);
  engine::Routine ReplayAfter(float seconds);
  // Stops or restarts the boss on screen while the revive offer is open; stops it for good at
  // game over.
  void SetBossPaused(bool paused);
  void WriteProgress(const char* why);
  // The walk into the arena, on `player` (again on a character made while it lasts).
  void StartWalkToArena(PlayerController& player);
  void OnReachArena();
  // Back to running after a boss level: the character, the camera and the level bar go on.
  void ResumeRunAfterBoss();
  RunPhase phase_ = RunPhase::Running;
  // Where a paid revive takes the run: where it stood when the offer opened, or further on when a
  // boss level came into view or a boss's entrance ended while the offer was open.
  RunPhase phaseAfterRevive_ = RunPhase::Running;
  bool lastBossBeaten_ = false;
  JsLevelData bossLevel_;  // the boss level being fought, as it was read
  std::int32_t bossLevelIndex_ = 0;
  engine::Ref<engine::GameObject> arenaRoot_;  // that level's root: the middle of the screen
  engine::Subscription pauseSubscription_;
  engine::Subscription bossBarShow_, bossBarChange_, bossBarHide_;
};

}  // namespace quillbox
