#include "gameplay/manager.h"

#include "data/data_manager.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/platform/trace.h"
#include "engine/core/world.h"
#include "gameplay/create_level.h"
#include "gameplay/follow_camera.h"
#include "gameplay/manager_ui.h"
#include "gameplay/scene_managers.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/serialization/fields.h"
#include "popups/popup_game_over.h"
#include "popups/popup_revive.h"
#include "popups/popup_special_item.h"
#include "player/item_support_through.h"
#include "player/player_controller.h"

namespace quillbox {

using engine::GameObject;
using engine::Vector3;

void Manager::OnEnable() {
  pauseSubscription_ = ManagerUI::OnClickPauseGame.Subscribe(engine::Bind(this, &Manager::PauseGame));
}

void Manager::OnDisable() { pauseSubscription_.Reset(); }

void Manager::PauseGame() {}

void Manager::Start() {
  if (createLevel && followCamera) createLevel->CreateNextLevel(followCamera->GetNextPos());
  CreatePlayer(kFirstPlayerPosition);
  if (followCamera) {
    followCamera->OnMoveCameraDone = engine::Bind(this, &Manager::OnMoveCameraDone);
    followCamera->OnStartMoveCamera = engine::Bind(this, &Manager::OnStartMoveCamera);
  }
  ActiveSupportItemBeforStartGame();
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
}

void Manager::ActiveSupportItemBeforStartGame() {
  DataManager* data = DataManager::Instance();
  if (!data) return;
  for (TypeSpecialItem item : data->ListSpecialItemPlayerUse()) {
    if (item == TypeSpecialItem::Add_5_Live) {
      if (data->IsRevive() != TypeRevive::REWARD_REVIVE && createLevel) createLevel->CreateLivePlus(DataManager::ADD_5_LIVE);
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
  engine::Trace::Emit("pickup", {{"type", std::string(ToName(item.type))},
                                 {"score", item.score},
                                 {"live", item.live},
                                 {"energy", item.energy}});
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
  if (type == TypeSpecialItem::Attack_Boss) return;  // attacks a boss; nothing to unlock
  ShowPopupEatSpecialItem(type);
  if (DataManager* data = DataManager::Instance()) data->SaveSpecialItem(type);
}

void Manager::OnPlayerDead() {
  // A fall out of the world removes the character at once; anything else plays the dying fade.
  const bool immediate = currentPlayer && !currentPlayer->IsDie();
  engine::Trace::Emit("death", {{"immediate", immediate}});
  if (isGameOver()) return;
  DataManager* data = DataManager::Instance();
  if (!data) return;
  data->SetLivePlayer(data->LivePlayer() - 1);
  if (data->LivePlayer() <= 0) CheckShowRevive();
  else ResetPlayer();
}

void Manager::ResetPlayer() {
  engine::Camera* camera = engine::Camera::main();
  if (currentBoss) {
    CreatePlayer({camera ? camera->transform().position().x : 0.0f, 0, 0});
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
  if (phase_ != RunPhase::Running || !currentPlayer) return;
  const DataManager* data = DataManager::Instance();
  if (!data || !data->HasListLevels() || data->ListLevels().empty()) return;
  // The level that has just come into view: the counter moves on only after this check.
  const JsLevelData& level = data->GetCurrentJsLevelData();
  if (level.typeBoss == TypeBoss::Normal) return;
  // A boss level. Its fight needs the boss arena (walls, the boss itself), which the game does
  // not have yet; once it does, the fight starts here with WalkingToArena: the character walks
  // through the level to the middle of the screen while the camera stops checking. Until then
  // the run stays Running and the level plays as an ordinary one.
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
  const RunPhase before = phase_;
  SetPhase(RunPhase::ReviveOffer);
  SetBossPaused(true);
  popup->OnClosePopup = engine::Bind(this, [this, before](bool isReward) {
    if (!isReward) {
      ShowPopupGameOver(false);
      return;
    }
    SetPhase(before);
    ResetPlayer();
    SetBossPaused(false);
  });
}

void Manager::SetBossPaused(bool paused) {
  if (!currentBoss) return;
  // The boss's own pause: Boss1Controller::OnPauseBoss() / OnResumeBoss() on currentBoss.
  (void)paused;
}

void Manager::ShowPopupGameOver(bool isShowWinner) {
  if (isGameOver()) return;  // one end per run: no second save, popup or replay
  SetPhase(RunPhase::GameOver);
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
    if (choice == GameOverChoice::Menu) BackToMenu();
    else Replay();
  });
}

namespace {

// A start scene that holds no start menu (a placeholder) would leave the player on an empty
// screen with no way on.
bool HoldsComponent(const engine::Json& objects, std::string_view type) {
  if (!objects.is_array()) return false;
  for (const engine::Json& o : objects) {
    if (!o.is_object()) continue;
    if (auto c = o.find("components"); c != o.end() && c->is_array())
      for (const engine::Json& component : *c)
        if (component.is_object() && component.value("type", std::string()) == type) return true;
    if (auto children = o.find("children"); children != o.end() && HoldsComponent(*children, type)) return true;
  }
  return false;
}

bool StartSceneIsAMenu() {
  const std::string name = "scenes/" + std::string(ToName(TypeNameScene::Start)) + ".json";
  const auto text = engine::Resources::LoadText(name);
  if (!text) return false;
  try {
    const engine::Json scene = engine::ParseJson(*text, name);
    return scene.is_object() && HoldsComponent(scene.value("objects", engine::Json::array()), "StartScene");
  } catch (const engine::FieldError&) {
    return false;
  }
}

}  // namespace

void Manager::Replay() {
  SceneManagers::SwitchScene(TypeNameScene::MainGame);
  if (DataManager* data = DataManager::Instance()) data->Reset();
}

void Manager::BackToMenu() {
  if (StartSceneIsAMenu()) SceneManagers::SwitchScene(TypeNameScene::Start);
  else Replay();
}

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
