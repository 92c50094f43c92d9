/*
 * Plays the menu intro and connects its buttons. Awake hides the button groups, Start loads the
 * save and starts the camera zoom, and the end of the zoom brings the groups back at zero scale
 * for a coroutine to pop up one by one. The save must be loaded before the daily reward and badge
 * checks ask the data manager. A missing button, group, badge or menu just skips its own step.
 */
#include "menus/start_scene.h"

#include "data/data_manager.h"
#include "effects/static_utils.h"
#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tween.h"
#include "engine/ui/back_key.h"
#include "engine/ui/image.h"
#include "gameplay/notification_component.h"
#include "gameplay/scene_managers.h"
#include "player/player_controller.h"

namespace quillbox {

engine::GameObject* StartScene::GroupOf(const engine::Button* btn) {
  if (!btn) return nullptr;
  engine::Transform* parent = btn->transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

NotificationComponent* StartScene::BadgeOf(const engine::Button* btn) {
  return btn ? btn->gameObject().GetComponentInChildren<NotificationComponent>(true) : nullptr;
}

void StartScene::Awake() {
  // All four groups are hidden here, but OnZoomDone shows only three again, which is why the
  // settings group stays out of sight.
  for (engine::Button* b : {btnSkill.Get(), btnPlay.Get(), btnWapons.Get(), btnSetting.Get()})
    if (engine::GameObject* group = GroupOf(b)) group->SetActive(false);
}

void StartScene::OnEnable() {
  // At the bottom of the back key's stack: whatever opens later is in front of it.
  engine::BackKey::Open(*this, [this] {
    engine::Trace::Emit("quit", {{"by", "back"}});
    world().RequestQuit();
  });
}

// Takes back the entry OnEnable made; its callback captures this component and must not outlast
// it.
void StartScene::OnDisable() { engine::BackKey::Close(*this); }

void StartScene::Start() {
  DataManager* data = DataManager::Instance();
  if (data) data->LoadSaveGame();
  KeepPlayerInView();
  // Set either way, so a menu left active in the scene is closed when no reward is due or there is
  // no data manager.
  if (menuDailyReward) menuDailyReward->SetActive(data && data->CheckDailyReward());

  engine::Tween::Value(ZOOM_FROM, ZOOM_TO, ZOOM_SECONDS, engine::Bind(this, &StartScene::OnZoom))
      .SetEase(engine::Ease::InOutQuint)
      .LinkTo(&gameObject())
      .OnComplete(engine::Bind(this, &StartScene::OnZoomDone));

  if (btnSkill) btnSkill->onClick.AddListener(engine::Bind(this, &StartScene::OnClickSkill));
  if (btnPlay) btnPlay->onClick.AddListener(engine::Bind(this, &StartScene::OnClickPlay));
  if (btnWapons) btnWapons->onClick.AddListener(engine::Bind(this, &StartScene::OnClickWapons));

  SetColorButtons();
  CheckHasNewSkills();
  CheckHasWaponUpdate();
}

void StartScene::KeepPlayerInView() {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  if (!player || w <= 0 || h <= 0) return;
  // On a narrow screen (a phone held upright) the zoomed-in camera sees less of the road: the
  // knight stands nearer the middle, where it still shows him whole.
  const float halfWidth = ZOOM_TO * w / h;
  engine::Transform& t = player->transform();
  const engine::Vector3 p = t.position();
  // The left edge is taken as -halfWidth, for a camera centred on x = 0. At 1080 x 1920 halfWidth
  // is 5 * 0.5625 = 2.81, so a knight at x = -3 moves to -1.21; at 1920 x 1080 the limit is -7.29
  // and he stays.
  const float nearest = -(halfWidth - KNIGHT_EDGE_ROOM);
  if (p.x < nearest) t.SetPosition({nearest, p.y, p.z});
}

void StartScene::OnZoom(float size) {
  if (engine::Camera* camera = engine::Camera::main()) camera->orthographicSize = size;
  // The knight comes into view half-way through the zoom.
  if (size > 9 && size < 11 && player) player->gameObject().SetActive(true);
}

void StartScene::OnZoomDone() {
  for (engine::Button* b : {btnSkill.Get(), btnPlay.Get(), btnWapons.Get()})
    if (engine::GameObject* group = GroupOf(b)) group->SetActive(true);
  // Zero scale in the same call that activates the groups keeps them from showing at full size
  // before their turn.
  for (engine::Button* b : {btnSkill.Get(), btnPlay.Get(), btnWapons.Get(), btnSetting.Get()})
    ResetObjBeforeEffect(GroupOf(b));
  StartCoroutine(Effect(), "Effect");
}

// The waits add up: with t = 0.05 the pops start about 0.05, 0.15, 0.3 and 0.5 seconds after the
// zoom. Each lasts 0.4 seconds, so they overlap.
engine::Routine StartScene::Effect() {
  const float t = EFFECT_STEP;
  co_await engine::WaitForSeconds{t};
  PlayEffect(GroupOf(btnPlay.Get()));
  co_await engine::WaitForSeconds{2 * t};
  PlayEffect(GroupOf(btnWapons.Get()));
  co_await engine::WaitForSeconds{3 * t};
  PlayEffect(GroupOf(btnSkill.Get()));
  co_await engine::WaitForSeconds{4 * t};
  PlayEffect(GroupOf(btnSetting.Get()));
}

void StartScene::PlayEffect(engine::GameObject* btn) {
  if (!btn) return;
  // The shake comes about 0.8 seconds later, when the group may be gone, so the callbacks hold a
  // Ref that can be tested instead of the raw pointer.
  const engine::Ref<engine::GameObject> group(btn);
  engine::Tween::Scale(btn, {1, 1, 1}, POP_SECONDS)
      .SetEase(engine::Ease::OutBack)
      .OnComplete(engine::Bind(this, [this, group] {
        engine::Tween::DelayedCall(group.Get(), POP_SECONDS, engine::Bind(this, [this, group] {
                                     if (group) EffectShake(group.Get());
                                   }));
      }));
}

void StartScene::ResetObjBeforeEffect(engine::GameObject* obj) {
  if (obj) obj->transform().SetLocalScale({0, 0, 0});
}

void StartScene::EffectShake(engine::GameObject* btn) {
  if (!btn) return;
  if (auto* attention = btn->GetComponent<engine::Animation>()) attention->SetEnabled(true);
}

void StartScene::SetColorButtons() {
  for (engine::Button* b : {btnPlay.Get(), btnSetting.Get(), btnSkill.Get(), btnWapons.Get()}) SetColorButton(b);
}

void StartScene::SetColorButton(engine::Button* btn) {
  if (!btn) return;
  if (auto* image = btn->GetComponent<engine::Image>())
    image->SetColor(engine::Color(StaticUtils::RandomColor(255, BUTTON_COLOR_MIN)));
}

void StartScene::CheckHasNewSkills() {
  const DataManager* data = DataManager::Instance();
  // While oldNameScene is None the count is not asked for and the badge keeps its authored state.
  if (!data || SceneManagers::oldNameScene == TypeNameScene::None) return;
  const std::int32_t n = data->GetNumberSkillBeforeAndAfterPlayGame();
  if (n <= 0) return;
  if (NotificationComponent* badge = BadgeOf(btnSkill.Get())) {
    badge->gameObject().SetActive(true);
    badge->SetText(std::to_string(n));
  }
}

void StartScene::CheckHasWaponUpdate() {
  const DataManager* data = DataManager::Instance();
  if (!data || !data->CheckHasWaponUpdate()) return;
  if (NotificationComponent* badge = BadgeOf(btnWapons.Get())) {
    badge->gameObject().SetActive(true);
    badge->SetText("New");
  }
}

void StartScene::OnClickSkill() {
  if (DataManager* data = DataManager::Instance()) data->ResetListSpecialItemBeforePlayGameSession();
  if (NotificationComponent* badge = BadgeOf(btnSkill.Get())) badge->gameObject().SetActive(false);
  if (inventory) inventory->SetActive(true);
}

void StartScene::OnClickWapons() {
  // Only hides the badge; nothing is stored, so it is back on the next Start if an upgrade is
  // still reported.
  if (NotificationComponent* badge = BadgeOf(btnWapons.Get())) badge->gameObject().SetActive(false);
  if (menuWapons) menuWapons->SetActive(true);
}

void StartScene::OnClickPlay() {
  // The switch takes a moment; a second tap must not prepare and switch again.
  if (leaving_) return;
  // Not set back anywhere, so play works once in the life of this component.
  leaving_ = true;
  if (DataManager* data = DataManager::Instance()) data->PrepareData();
  SceneManagers::SwitchScene(TypeNameScene::MainGame);
}

}  // namespace quillbox
