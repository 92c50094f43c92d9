/*
 * Fills one weapon entry: SetData keeps the handle and draws picture and name, then has ShowLevel
 * and ShowTextMaxLevel draw what depends on the owned level.
 */
#include "menus/item_scroll_wapons.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "menus/menu_upgrade_wapons.h"

namespace quillbox {

void ItemScrollWapons::SetData(const WaponsHandle& data, const DataWaponsUnlock& dataUnlockPlayer) {
  const DataOneWapons* weapon = data.Get();
  if (!weapon) return;
  // Stored before ShowLevel runs, because that method finds the weapon through currentData_;
  // stored later, the level text would be built from the previous weapon.
  currentData_ = data;
  if (imageIcon)
    imageIcon->SetSprite(
        engine::Asset<engine::Sprite>(weapon->image, engine::Resources::Load<engine::Sprite>(weapon->image)));
  if (nameText) nameText->SetText(weapon->name);
  ShowLevel(dataUnlockPlayer.currentTypeDameUpdate);
  ShowTextMaxLevel(weapon->CheckDamageUpgradeIsMax(dataUnlockPlayer.currentTypeDameUpdate));
}

void ItemScrollWapons::ShowTextMaxLevel(bool isMax) {
  if (levelMaxText) levelMaxText->gameObject().SetActive(isMax);
  if (imageIconUpgrade) imageIconUpgrade->gameObject().SetActive(!isMax);
}

void ItemScrollWapons::ShowLevel(TypeDameUpgrade level) {
  if (const DataOneWapons* data = currentData_.Get(); levelText && data)
    levelText->SetText(MenuUpgradeWapons::LevelText(*data, level));
}

}  // namespace quillbox
