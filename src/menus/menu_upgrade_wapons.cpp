/*
 * Shows one weapon's current and next damage step and buys that next step. SetUpdata fills the
 * panel and stores the weapon, the step on offer and the closing callback. OnClickBuy pays for
 * exactly that stored step and then calls SetUpdata again, so the panel stays open and moves on to
 * the following level. OnClickCancel hides the panel and reports the isMaxlevel_ left by the
 * latest fill.
 */
#include "menus/menu_upgrade_wapons.h"

#include "data/data_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "menus/conten_size_area.h"
#include "services/my_config.h"
#include "services/my_fire_base_core.h"

namespace quillbox {

// Enum values count from 0, so value 2 on a six-step ladder reads "LEVEL 3/6". The top step is
// tested first and so never shows as a fraction.
std::string MenuUpgradeWapons::LevelText(const DataOneWapons& wapons, TypeDameUpgrade level) {
  if (wapons.CheckDamageUpgradeIsMax(level)) return LEVEL_MAX;
  return LEVEL + std::to_string(static_cast<int>(level) + 1) + "/" +
         std::to_string(wapons.currenDame.listDameUpgrade.size());
}

void MenuUpgradeWapons::Start() {
  MenuPopup::Start();
  if (btnOk) btnOk->onClick.AddListener(engine::Bind(this, &MenuUpgradeWapons::OnClickBuy));
  if (btnCancel) btnCancel->onClick.AddListener(engine::Bind(this, &MenuUpgradeWapons::OnClickCancel));
}

void MenuUpgradeWapons::SetUpdata(const WaponsHandle& handle, const DataWaponsUnlock& unlock,
                                  engine::Callback<bool> onUpgrade) {
  const DataOneWapons* found = handle.Get();
  if (!found) return;
  const DataOneWapons& wapons = *found;
  OnUpgradeSuccess = std::move(onUpgrade);
  const DameUpgrade& current = wapons.GetCurrentDamageUpgrade(unlock.currentTypeDameUpdate);
  // Off until the last line finds the price affordable, so the early return for a top-level weapon
  // and a missing DataManager both leave it off.
  SetBuyEnabled(false);
  if (btnOk) btnOk->gameObject().SetActive(true);
  if (nameWapons) nameWapons->SetText(wapons.name);
  if (imageIcon)
    imageIcon->SetSprite(
        engine::Asset<engine::Sprite>(wapons.image, engine::Resources::Load<engine::Sprite>(wapons.image)));
  if (levelText) levelText->SetText(LevelText(wapons, unlock.currentTypeDameUpdate));
  if (Description) Description->SetText(wapons.description + std::to_string(current.dame));
  if (wapons.CheckDamageUpgradeIsMax(unlock.currentTypeDameUpdate)) {
    // currentWapons_ and saveLevelWillUpdate_ keep their earlier values on this path; the hidden
    // button makes CanBuy refuse, so that old step cannot be bought again.
    isMaxlevel_ = true;
    if (btnOk) btnOk->gameObject().SetActive(false);
    if (DesUpdate) DesUpdate->SetText(LEVEL_MAX);
    return;
  }
  isMaxlevel_ = false;
  const DameUpgrade& next = wapons.GetNextDamageUpgrade(unlock.currentTypeDameUpdate);
  currentWapons_ = handle;
  saveLevelWillUpdate_ = next;
  // A step from 10 to 14 damage reads "Increased damage +4".
  if (DesUpdate) DesUpdate->SetText(DESCRIPTION_UPGRADE + std::to_string(next.dame - current.dame));
  if (textMoney) {
    textMoney->SetText(std::to_string(next.money));
    if (auto* row = textMoney->transform().parent()
                        ? textMoney->transform().parent()->gameObject().GetComponent<ContenSizeArea>()
                        : nullptr)
      row->SetSize();
  }
  const DataManager* data = DataManager::Instance();
  if (data && IsAffordable(next.money, data->TotalEnergy())) SetBuyEnabled(true);
}

void MenuUpgradeWapons::SetBuyEnabled(bool enabled) {
  if (!btnOk) return;
  btnOk->SetInteractable(enabled);
  if (auto* group = btnOk->GetComponent<engine::CanvasGroup>()) group->alpha = enabled ? 1.0f : DISABLED_OPACITY;
}

bool MenuUpgradeWapons::CanBuy() const {
  // The hierarchy test covers a top-level weapon and a hidden panel; interactable covers the
  // price.
  return btnOk && btnOk->gameObject().activeInHierarchy() && btnOk->interactable();
}

void MenuUpgradeWapons::OnClickBuy() {
  DataManager* data = DataManager::Instance();
  if (!data || !currentWapons_ || !CanBuy()) return;
  if (imageIcon)
    engine::Tween::Scale(&imageIcon->gameObject(), {1.5f, 1.5f, 1}, 0.3f)
        .SetEase(engine::Ease::OutBack)
        .SetLoopPingPong(1);
  // Copies, because SetUpdata below can overwrite both members while the log line still needs the
  // step just bought.
  const WaponsHandle wapons = currentWapons_;
  const DameUpgrade bought = saveLevelWillUpdate_;
  data->UpgradeWapons(wapons.type(), bought.dameLevel, bought.money);
  engine::Trace::Emit("upgrade", {{"weapon", std::string(ToName(wapons.type()))},
                                  {"level", std::string(ToName(bought.dameLevel))},
                                  {"cost", bought.money}});
  // The record is fetched after the purchase to get the new level. OnUpgradeSuccess is copied into
  // the call, so the same callback survives the refill.
  if (const DataWaponsUnlock* unlock = data->player().GetDataUnlock(wapons.type()))
    SetUpdata(wapons, *unlock, OnUpgradeSuccess);
  MyFireBaseCore::LogEvent(std::string(MyConfig::UPGRADE_WAPONS) + std::string(ToName(wapons.type())) + "_" +
                           std::string(ToName(bought.dameLevel)));
}

void MenuUpgradeWapons::OnClickCancel() {
  if (!IsOpen()) return;
  // Hidden first, then reported: the report shows the list the panel covered.
  ClosePopup();
  if (OnUpgradeSuccess) OnUpgradeSuccess(isMaxlevel_);
}

}  // namespace quillbox
