#include "menus/item_scroll_wapons.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "menus/menu_upgrade_wapons.h"

namespace quillbox {

void ItemScrollWapons::SetData(const DataOneWapons& data, const DataWaponsUnlock& dataUnlockPlayer) {
  currentData_ = &data;
  if (imageIcon)
    imageIcon->SetSprite(
        engine::Asset<engine::Sprite>(data.image, engine::Resources::Load<engine::Sprite>(data.image)));
  if (nameText) nameText->SetText(data.name);
  ShowLevel(dataUnlockPlayer.currentTypeDameUpdate);
  ShowTextMaxLevel(data.CheckDamageUpgradeIsMax(dataUnlockPlayer.currentTypeDameUpdate));
}

void ItemScrollWapons::ShowTextMaxLevel(bool isMax) {
  if (levelMaxText) levelMaxText->gameObject().SetActive(isMax);
  if (imageIconUpgrade) imageIconUpgrade->gameObject().SetActive(!isMax);
}

void ItemScrollWapons::ShowLevel(TypeDameUpgrade level) {
  if (levelText && currentData_) levelText->SetText(MenuUpgradeWapons::LevelText(*currentData_, level));
}

}  // namespace quillbox
