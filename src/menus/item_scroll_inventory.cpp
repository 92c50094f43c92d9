/*
 * Shows one inventory entry. SetData stores the record, asks the DataManager whether the item is
 * unlocked, and draws either the lock or the saved choice. A tick by the player goes from the
 * toggle through OnChangeTick to the menu's callback, without the new value.
 */
#include "menus/item_scroll_inventory.h"

#include "data/data_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "menus/mini_popup_skill_item.h"

namespace quillbox {

void ItemScrollInventory::Start() {
  if (tickObject) tickObject->onValueChanged.AddListener(engine::Bind(this, &ItemScrollInventory::OnChangeTick));
}

void ItemScrollInventory::SetData(const JsSpecialItemData& data, std::int32_t index) {
  currentData_ = data;
  currentIndex = index;
  if (imageIcon)
    imageIcon->SetSprite(
        engine::Asset<engine::Sprite>(data.imageIcon, engine::Resources::Load<engine::Sprite>(data.imageIcon)));
  const DataManager* manager = DataManager::Instance();
  // Without a manager the entry counts as locked, so the code past this block can use the pointer
  // unchecked.
  if (!manager || !manager->CheckSpecialItemIsUnlock(data.type)) {
    currentState = StatusItem::LOCK;
    SetLockItem();
    return;
  }
  currentState = StatusItem::UNLOCK;
  if (lockIcon) lockIcon->gameObject().SetActive(false);
  // Set without notifying: filling in the saved choice is not a change by the player and must not
  // reach OnChangeValueToogle.
  if (tickObject) tickObject->SetIsOnWithoutNotify(manager->CheckSpecialItemIsPlayerUse(data.type));
}

void ItemScrollInventory::OnChangeTick(bool) {
  if (OnChangeValueToogle) OnChangeValueToogle();
}

void ItemScrollInventory::SetLockItem() {
  if (lockIcon) lockIcon->gameObject().SetActive(true);
  if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(false);
  if (tickObject) {
    tickObject->SetIsOnWithoutNotify(false);
    tickObject->gameObject().SetActive(false);
  }
  SetOpacity(DIMMED_OPACITY);
}

void ItemScrollInventory::SetItemCanNotSelect() {
  SetOpacity(DIMMED_OPACITY);
  if (tickObject) {
    // Silent as well, so a menu that calls this from its tick callback is not called again by it.
    tickObject->SetIsOnWithoutNotify(false);
    tickObject->SetInteractable(false);
  }
}

void ItemScrollInventory::SetItemCanSelect() {
  if (tickObject) tickObject->SetInteractable(true);
  SetOpacity(1);
}

void ItemScrollInventory::CreateMiniPopup(engine::Transform& parentG) {
  if (!templateMiniPopup) return;
  engine::GameObject* bubble = world().Instantiate(*templateMiniPopup, &parentG);
  if (auto* popup = bubble->GetComponent<MiniPopupSkillItem>()) {
    // Entries count in threes: indexes 0 to 2 hang the bubble below, while index 4 does not and
    // passes 4 % 3 = 1 as its place.
    if (currentIndex < 3) popup->HangBelow();
    popup->SetData(currentData_.description, currentIndex % 3, transform().position().y);
  }
  bubble->transform().SetLocalScale({1, 1, 1});
}

float ItemScrollInventory::Opacity() const {
  const auto* group = GetComponent<engine::CanvasGroup>();
  return group ? group->alpha : 1.0f;
}

void ItemScrollInventory::SetOpacity(float alpha) {
  // Without a CanvasGroup nothing dims and Opacity stays 1.
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

}  // namespace quillbox
