#include "gameplay/manager.h"

#include "audio/event_sounds.h"
#include "audio/sound_manager.h"
#include "bosses/boss1_controller.h"
#include "bosses/boss_health_bar.h"
#include "bosses/create_boss.h"
#include "bosses/player_attacks.h"
#include "bosses/random_range_player_attack.h"
#include "data/data_manager.h"
#include "data/data_map_art.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/serialization/fields.h"
#include "engine/tween/tween.h"
#include "gameplay/create_level.h"
#include "gameplay/follow_camera.h"
#include "gameplay/manager_ui.h"
#include "gameplay/map_scenery.h"
#include "gameplay/scene_managers.h"
#include "level_objects/create_star_bonus.h"
#include "player/check_reach_destination.h"
#include "player/item_support_through.h"
#include "player/player_change_layer_mask.h"
#include "player/player_controller.h"
#include "popups/popup_game_over.h"
#include "popups/popup_revive.h"
#include "popups/popup_special_item.h"
#include "services/my_config.h"
#include "services/my_fire_base_core.h"

namespace quillbox {

using engine::GameObject;
using engine::Vector3;

void Manager::OnEnable() {
  pauseSubscription_ = ManagerUI::OnClickPauseGame.Subscribe(engine::Bind(this, &Manager::PauseGame));
  // The boss knows no HUD: its health bar is passed on from here.
  bossBarShow_ = BossHealthBar::OnShow.Subscribe(engine::Bind(this, [](const std::string& name, std::int32_t total) {
    if (ManagerUI* ui = ManagerUI::Instance()) ui->ShowHealthBoss(name, total);
  }));
  bossBarChange_ = BossHealthBar::OnChange.Subscribe(engine::Bind(this, [](std::int32_t health) {
    if (ManagerUI* ui = ManagerUI::Instance()) ui->SetHealthBoss(health);
  }));
  bossBarHide_ = BossHealthBar::OnHide.Subscribe(engine::Bind(this, [] {
    if (ManagerUI* ui = ManagerUI::Instance()) ui->HideHealthBoss();
  }));
}

void Manager::OnDisable() {
  pauseSubscription_.Reset();
  bossBarShow_.Reset();
  bossBarChange_.Reset();
  bossBarHide_.Reset();
}

void Manager::PauseGame() {}

void Manager::Start() {
  if (createLevel && followCamera) createLevel->SetPaceCamera(followCamera.Get());
  if (createLevel && followCamera) createLevel->CreateNextLevel(followCamera->GetNextPos());
  CreatePlayer(kFirstPlayerPosition);
  if (followCamera) {
    followCamera->OnMoveCameraDone = engine::Bind(this, &Manager::OnMoveCameraDone);
    followCamera->OnStartMoveCamera = engine::Bind(this, &Manager::OnStartMoveCamera);
  }
  ActiveSupportItemBeforStartGame();
  PlayMapMusic();
}

void Manager::PlayMapMusic() {
  const DataManager* data = DataManager::Instance();
  const int map = data ? MapOfLevel(data->CurrentLevel()) : 0;
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayMusicBackgroundId(static_cast<SoundEffectId>(static_cast<int>(kMusicMap1) + map), true);
  if (mapScenery) mapScenery->ShowMap(map);
}

void Manager::CreatePlayer(Vector3 pos) {
  if (!templatePlayer) return;
  GameObject* g = world().Instantiate(*templatePlayer, pos, engine::Quaternion::identity());
  PlayerController* player = g->GetComponent<PlayerController>();
  if (!player) return;
  currentPlayer = engine::Ref<PlayerController>(player);
  player->SetCanMove(true);
  player->OnPlayerDead = engine::Bind(this, &Manager::OnPlayerDead);
  player->OnPlayerEatItem = engine::Bind(this, &Manager::OnPlayerEatItem);
  player->OnPlayerEatSpecialItem = engine::Bind(this, &Manager::OnPlayerEatSpecialItem);
  ActiveSupportItemOnPlayer(*player);
  if (engine::Camera* camera = engine::Camera::main())
    if (auto* follow = camera->GetComponent<FollowCamera>()) follow->target = engine::Ref<GameObject>(g);
  engine::Trace::Emit("spawn", {{"x", pos.x}, {"y", pos.y}});
  // A character lost on the way into the arena: the next one takes up the walk.
  if (phase_ == RunPhase::WalkingToArena) StartWalkToArena(*player);
}

void Manager::ActiveSupportItemBeforStartGame() {
  DataManager* data = DataManager::Instance();
  if (!data) return;
  for (TypeSpecialItem item : data->ListSpecialItemPlayerUse()) {
    if (item == TypeSpecialItem::Add_5_Live) {
      if (data->IsRevive() != TypeRevive::REWARD_REVIVE && createLevel)
        createLevel->CreateLivePlus(DataManager::ADD_5_LIVE);
    } else if (item == TypeSpecialItem::Freeze) {
      if (ManagerUI* ui = ManagerUI::Instance()) ui->ActiveButtonFreeze(true);
    }
  }
}

void Manager::ActiveSupportItemOnPlayer(PlayerController& player) {
  DataManager* data = DataManager::Instance();
  if (!data) return;
  for (TypeSpecialItem item : data->ListSpecialItemPlayerUse())
    if (item == TypeSpecialItem::Throught) player.gameObject().AddComponent<ItemSupportThrough>();
}

void Manager::OnPlayerEatItem(Item item) {
  engine::Trace::Emit(
      "pickup",
      {{"type", std::string(ToName(item.type))}, {"score", item.score}, {"live", item.live}, {"energy", item.energy}});
  if (item.type == TypeItem::Star) EventSounds::PlayPickUp(PickUpKind::Star);
  if (item.type == TypeItem::Live) EventSounds::PlayPickUp(PickUpKind::Heart);
  DataManager* data = DataManager::Instance();
  if (!data) return;
  if (item.score > 0) {
    data->SetScore(data->Score() + item.score);
    if (ManagerUI* ui = ManagerUI::Instance()) ui->SetTextScore(data->Score());
  }
  if (item.live > 0) data->SetLivePlayer(data->LivePlayer() + item.live);
  if (item.energy > 0) data->SetEnergy(data->Energy() + item.energy);
}

void Manager::OnPlayerEatSpecialItem(Item, TypeSpecialItem type) {
  engine::Trace::Emit("special_item", {{"type", std::string(ToName(type))}});
  if (type == TypeSpecialItem::Attack_Boss) {  // attacks the boss; nothing to unlock
    if (!currentPlayer || !currentBoss) return;
    if (auto* attacks = currentPlayer->GetComponent<PlayerAttacks>()) attacks->Attack();
    if (auto* items = GetComponent<RandomRangePlayerAttack>()) items->ShowAttackHold();
    return;
  }
  ShowPopupEatSpecialItem(type);
  if (DataManager* data = DataManager::Instance()) data->SaveSpecialItem(type);
}

void Manager::OnPlayerDead() {
  // A fall out of the world removes the character at once; anything else plays the dying fade.
  const bool immediate = currentPlayer && !currentPlayer->IsDie();
  engine::Trace::Emit("death", {{"immediate", immediate}});
  if (isGameOver()) return;
  EventSounds::PlayLifeLost();
  DataManager* data = DataManager::Instance();
  if (!data) return;
  data->SetLivePlayer(data->LivePlayer() - 1);
  if (data->LivePlayer() <= 0)
    CheckShowRevive();
  else
    ResetPlayer();
}

void Manager::ResetPlayer() {
  engine::Camera* camera = engine::Camera::main();
  // Inside a closed arena (its boss on screen, or still coming in) the new character starts in
  // the middle: one from the left would stand outside the walls.
  if (currentBoss || phase_ == RunPhase::BossEntrance) {
    CreatePlayer({camera ? camera->transform().position().x : 0.0f, 0, 0});
    // It drops in where the fight is: for a moment nothing of the boss's touches it, or a mace
    // or bullet passing the middle would take life after life as fast as they are made.
    if (PlayerController* player = currentPlayer.Get())
      if (auto* mask = player->GetComponent<PlayerChangeLayerMask>()) {
        mask->ChangeLayerPlayerThrough();
        const engine::Ref<PlayerController> fresh(player);
        engine::Tween::DelayedCall(&player->gameObject(), kArenaRespawnGrace, engine::Bind(player, [fresh] {
          if (fresh && !fresh->IsDie())
            if (auto* m = fresh->GetComponent<PlayerChangeLayerMask>()) m->ChangeLayerPlayerNormal();
        }));
      }
    return;
  }
  float left = 0;
  if (camera) left = camera->ScreenToWorldPoint({0, 0, 0}).x;
  Vector3 pos{left - kRespawnBehindScreen, 0, 0};
  // A character that fell out of the world is already being removed: its height would put the
  // next one straight back below the kill line, so it enters at height 0 instead.
  if (currentPlayer && !currentPlayer->gameObject().destroyRequested()) {
    const Vector3 last = currentPlayer->transform().position();
    pos.y = last.y;
    pos.z = last.z;
  }
  CreatePlayer(pos);
}

void Manager::OnStartMoveCamera() {
  // The level coming into view is whole however many pieces it has (a build takes a frame or
  // two a piece).
  if (createLevel) createLevel->FinishBuilding();
  DataManager* data = DataManager::Instance();
  if (!data) return;
  data->SetScore(data->Score() + 1);
  if (ManagerUI* ui = ManagerUI::Instance()) ui->SetTextScore(data->Score());
}

void Manager::OnMoveCameraDone(Vector3) {
  CheckToShowBoss();
  DataManager* data = DataManager::Instance();
  if (!data) return;
  data->SetCurrentLevel(data->CurrentLevel() + 1);
  if (ManagerUI* ui = ManagerUI::Instance()) ui->SetTextLevel(data->CurrentLevel());
  if (createLevel && followCamera) createLevel->CreateNextLevel(followCamera->GetNextPos());
}

void Manager::CheckToShowBoss() {
  // The last life can go during the step: the step then ends behind the revive offer, and the
  // fight waits for a paid revive instead of being passed by.
  const bool behindReviveOffer = phase_ == RunPhase::ReviveOffer;
  if (!behindReviveOffer && (phase_ != RunPhase::Running || !currentPlayer)) return;
  const DataManager* data = DataManager::Instance();
  if (!data || !data->HasListLevels() || data->ListLevels().empty()) return;
  // The level that has just come into view: the counter moves on only after this check.
  const JsLevelData& level = data->GetCurrentJsLevelData();
  if (level.typeBoss == TypeBoss::Normal) return;
  if (createLevel) createLevel->FinishBuilding();  // the arena is whole before the fight, however quick the step
  GameObject* root = createLevel ? createLevel->CurrentLevelObject() : nullptr;
  if (!createBoss || !root) {
    engine::Debug::LogError("Manager: a boss level without a boss arena or level root plays as an ordinary one");
    return;
  }
  bossLevel_ = level;
  bossLevelIndex_ = data->CurrentLevel();
  arenaRoot_ = engine::Ref<GameObject>(root);  // the next level is not built yet: this is the one on screen
  if (followCamera) followCamera->PauseCheckMove();
  if (behindReviveOffer) {
    phaseAfterRevive_ = RunPhase::WalkingToArena;  // the revived character walks in
    return;
  }
  SetPhase(RunPhase::WalkingToArena);
  StartWalkToArena(*currentPlayer);
}

void Manager::StartWalkToArena(PlayerController& player) {
  if (auto* mask = player.GetComponent<PlayerChangeLayerMask>()) mask->ChangeLayerPlayerThrough();
  // The level's root stands at the camera's x, the middle of the screen.
  const Vector3 middle = arenaRoot_ ? arenaRoot_->transform().position() : player.transform().position();
  if (auto* check = player.GetComponent<CheckReachDestination>())
    check->StartCheckDestination(middle, engine::Bind(this, &Manager::OnReachArena));
  else
    OnReachArena();
}

void Manager::OnReachArena() {
  if (phase_ != RunPhase::WalkingToArena) return;
  if (currentPlayer) {
    if (auto* mask = currentPlayer->GetComponent<PlayerChangeLayerMask>()) mask->ChangeLayerPlayerNormal();
  }
  if (ManagerUI* ui = ManagerUI::Instance()) ui->HideProgressLevel();
  if (currentPlayer) currentPlayer->PauseMove(false);
  SetPhase(RunPhase::BossEntrance);
  if (!arenaRoot_ || !createBoss) {
    ResumeRunAfterBoss();
    return;
  }
  engine::Trace::Emit("boss_show", {{"kind", std::string(ToName(bossLevel_.typeBoss))}, {"level", bossLevelIndex_}});
  createBoss->ShowBoss(bossLevel_.typeBoss, bossLevel_, arenaRoot_->transform(),
                       engine::Bind(this, &Manager::OnBossShowSuccess));
  createBoss->OnBossDead = engine::Bind(this, &Manager::OnBossDead);
  createBoss->OnBossMissing = engine::Bind(this, &Manager::OnBossMissing);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayCueOverMusic(SoundEffectId::Warning, 0.3f);
}

void Manager::OnBossShowSuccess(GameObject* boss) {
  currentBoss = engine::Ref<GameObject>(boss);
  // The entrance can end behind the revive offer or after the run has ended: the boss then
  // waits where it is, and a paid revive goes on with the fight.
  if (phase_ == RunPhase::GameOver) {
    SetBossPaused(true);
    return;
  }
  const bool behindReviveOffer = phase_ == RunPhase::ReviveOffer;
  if (behindReviveOffer) {
    SetBossPaused(true);
    phaseAfterRevive_ = RunPhase::BossFight;
  } else if (currentPlayer) {
    currentPlayer->ResumeMove();
  }
  if (auto* items = GetComponent<RandomRangePlayerAttack>()) items->ShowAttackHold();
  if (!behindReviveOffer) SetPhase(RunPhase::BossFight);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusicBackgroundId(kMusicBoss, true);
}

void Manager::OnBossDead() {
  if (!currentBoss) return;
  GameObject* boss = currentBoss.Get();
  const auto* controller = boss->GetComponent<Boss1Controller>();
  const TypeBoss kind = controller ? controller->CurrentTypeBoss() : TypeBoss::Normal;
  MyFireBaseCore::LogEvent(MyConfig::KILL_BOSS + std::string(ToName(kind)));
  const bool isLastBoss = controller && controller->IsLastBoss();
  if (isLastBoss) lastBossBeaten_ = true;
  float delay = CreateStarBonus::EffectDuration(0);
  if (DataManager* data = DataManager::Instance(); data && data->HasListLevels() && !data->ListLevels().empty()) {
    // The counter has moved past the boss level by now: the bonus is the next level's.
    const std::int32_t bonus = data->GetCurrentJsLevelData().scoreBonus;
    data->SetEnergy(data->Energy() + bonus);
    engine::Transform& finish = currentPlayer ? currentPlayer->transform() : boss->transform();
    if (auto* stars = GetComponent<CreateStarBonus>())
      delay = stars->ShowEffect(bonus, boss->transform(), finish,
                                engine::Bind(this, [this](GameObject* star) { world().Destroy(star); }));
    else
      delay = CreateStarBonus::EffectDuration(bonus);
  }
  if (currentPlayer) currentPlayer->PauseMove(false);
  SetPhase(RunPhase::AfterBoss);
  StartCoroutine(WaitBossDestroy(delay, isLastBoss), "WaitBossDestroy");
  currentBoss.Reset();
}

engine::Routine Manager::WaitBossDestroy(float delay, bool isLastBoss) {
  co_await engine::WaitForSeconds{delay + 0.5f};
  if (isLastBoss) {
    ShowPopupGameOver(true);
    co_return;
  }
  ResumeRunAfterBoss();
}

void Manager::OnBossMissing() {
  if (phase_ == RunPhase::BossEntrance) ResumeRunAfterBoss();
}

void Manager::ResumeRunAfterBoss() {
  if (phase_ == RunPhase::GameOver) return;
  if (currentPlayer) currentPlayer->ResumeMove();
  if (followCamera) followCamera->ResumeCheckMove();
  if (ManagerUI* ui = ManagerUI::Instance()) ui->ContinueShowProgressLevel();
  SetPhase(RunPhase::Running);
  PlayMapMusic();
}

void Manager::ShowPopupEatSpecialItem(TypeSpecialItem type) {
  if (!templateEatSpecialItem || !popupParent) return;
  // The character waits where it is; it gets its motion back afterwards, so that the popup does
  // not cut a jump short and leave it falling short of a gap or an obstacle.
  engine::Vector2 motion{};
  if (currentPlayer) {
    if (auto* body = currentPlayer->GetComponent<engine::Rigidbody2D>()) motion = body->velocity();
    currentPlayer->PauseMove(true);
  }
  GameObject* g = world().Instantiate(*templateEatSpecialItem, &popupParent->transform());
  auto* popup = g->GetComponent<PopupSpecialItem>();
  if (!popup) {
    // Not a special-item popup: nothing would ever close it and let the character go on.
    engine::Debug::LogError("Manager: templateEatSpecialItem holds no PopupSpecialItem");
    world().Destroy(g);
    if (currentPlayer) currentPlayer->ResumeMove();
    return;
  }
  const RunPhase before = phase_;
  SetPhase(RunPhase::SpecialItemPopup);
  popup->SetDataSpecialItem(type);
  popup->OnClosePopup = engine::Bind(this, [this, before, motion] {
    SetPhase(before);
    if (!currentPlayer) return;
    currentPlayer->ResumeMove();
    if (auto* body = currentPlayer->GetComponent<engine::Rigidbody2D>()) body->SetVelocity(motion);
  });
}

void Manager::CheckShowRevive() {
  DataManager* data = DataManager::Instance();
  const bool canOffer = data && data->IsRevive() == TypeRevive::CAN_REVIVE && templatePopupRevive && popupParent;
  if (!canOffer) {
    if (currentBoss) world().Destroy(currentBoss.Get());
    ShowPopupGameOver(false);
    return;
  }
  data->SetIsRevive(TypeRevive::SHOWN_REVIVE);
  ShowPopupRevive();
}

void Manager::ShowPopupRevive() {
  GameObject* g = world().Instantiate(*templatePopupRevive, &popupParent->transform());
  auto* popup = g->GetComponent<PopupRevive>();
  if (!popup) {
    engine::Debug::LogError("Manager: templatePopupRevive holds no PopupRevive");
    world().Destroy(g);
    ShowPopupGameOver(false);
    return;
  }
  phaseAfterRevive_ = phase_;
  SetPhase(RunPhase::ReviveOffer);
  SetBossPaused(true);
  popup->OnClosePopup = engine::Bind(this, [this](bool isReward) {
    if (!isReward) {
      ShowPopupGameOver(false);
      return;
    }
    SetPhase(phaseAfterRevive_);
    ResetPlayer();
    SetBossPaused(false);
  });
}

void Manager::SetBossPaused(bool paused) {
  if (!currentBoss) return;
  auto* boss = currentBoss->GetComponent<Boss1Controller>();
  if (!boss) return;
  if (paused)
    boss->OnPauseBoss();
  else
    boss->OnResumeBoss();
}

void Manager::ShowPopupGameOver(bool isShowWinner) {
  if (phase_ == RunPhase::GameOver) return;  // one end per run: no second save, popup or replay
  SetPhase(RunPhase::GameOver);
  SetBossPaused(true);  // a boss still standing attacks no more behind the popup
  if (DataManager* data = DataManager::Instance()) {
    data->SaveGameManual();
    data->WriteSaveGame();
  }
  engine::Trace::Emit("game_over", {{"winner", isShowWinner}});
  PopupGameOver* popup = nullptr;
  if (templatePopupGameOver && popupParent) {
    GameObject* g = world().Instantiate(*templatePopupGameOver, &popupParent->transform());
    popup = g->GetComponent<PopupGameOver>();
    if (!popup) {
      engine::Debug::LogError("Manager: templatePopupGameOver holds no PopupGameOver");
      world().Destroy(g);
    }
  }
  if (!popup) {
    StartCoroutine(ReplayAfter(kReplayDelayWithoutPopup), "ReplayAfter");
    return;
  }
  popup->SetUp(isShowWinner);
  if (!isShowWinner)
    popup->OnClose = engine::Bind(this, [this] {
      if (currentBoss) world().Destroy(currentBoss.Get());
    });
  popup->OnClosePopup = engine::Bind(this, [this](GameOverChoice choice) {
    if (choice == GameOverChoice::Menu)
      BackToMenu();
    else
      Replay();
  });
}

void Manager::Replay() {
  SceneManagers::SwitchScene(TypeNameScene::MainGame);
  if (DataManager* data = DataManager::Instance()) data->Reset();
}

void Manager::BackToMenu() { SceneManagers::SwitchScene(TypeNameScene::Start); }

void Manager::SetPhase(RunPhase next) {
  if (phase_ == next || phase_ == RunPhase::GameOver) return;
  phase_ = next;
  engine::Trace::Emit("phase", {{"phase", std::string(ToName(next))}});
}

engine::Routine Manager::ReplayAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  Replay();
}

void Manager::WriteProgress(const char* why) {
  // The run's high score and level progress live in the save record in memory; keep them even
  // when the run is left without a game over. The run's energy is only added at game over.
  if (isGameOver()) return;
  if (DataManager* data = DataManager::Instance()) {
    engine::Trace::Emit("leave_run", {{"why", why}});
    data->WriteSaveGame();
  }
}

void Manager::OnDestroy() { WriteProgress("left_run"); }

void Manager::OnApplicationPause(bool paused) {
  if (paused) WriteProgress("background");
}

}  // namespace quillbox
