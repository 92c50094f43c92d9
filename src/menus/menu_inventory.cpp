/*
 * Fills a grid from the item table, limits how many entries can be ticked and hands the ticked
 * ones to DataManager. OnEnable rebuilds the entries at each showing. After that
 * itemScrollInventories is what both the selection rule and SaveDataSelect read, and the save runs
 * before the popup closes.
 */
#include "menus/menu_inventory.h"

#include "data/data_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/ui/grid_layout_group.h"
#include "menus/item_scroll_inventory.h"
#include "menus/menu_wapons.h"

namespace quillbox {

void MenuInventory::Start() {
  MenuPopup::Start();
  if (btnOk)
    btnOk->onClick.AddListener(engine::Bind(this, [this] {
      SaveDataSelect();
      ClosePopup();
    }));
}

void MenuInventory::OnEnable() {
  MenuPopup::OnEnable();
  ShowListManual();
}

void MenuInventory::ShowListManual() {
  // The references go before their objects are destroyed, and both steps come before the null
  // checks, so a menu without its table shows an empty grid.
  itemScrollInventories.clear();
  ClearContainer();
  if (!dataSpecialItem || !container || !templateButtonItem) return;
  const auto& table = dataSpecialItem->ListSpecialItemData();
  if (auto* grid = container->GetComponent<engine::GridLayoutGroup>()) {
    // Nine items in four columns need 3 rows; with a cell height of 100 and a spacing of 10 the
    // container becomes 330 high.
    const int rows = MenuWapons::Rows(static_cast<int>(table.size()), grid->constraintCount);
    container->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                         static_cast<float>(rows) * (grid->cellSize.y + grid->spacing.y));
  }
  for (size_t i = 0; i < table.size(); ++i) {
    engine::GameObject* obj = world().Instantiate(*templateButtonItem, &container->transform());
    // Named after the item, so a script can tick it: .../container/Freeze/tick.
    obj->SetName(std::string(ToName(table[i].type)));
    auto* item = obj->GetComponent<ItemScrollInventory>();
    if (!item) continue;
    item->SetData(table[i], static_cast<std::int32_t>(i));
    item->OnChangeValueToogle = engine::Bind(this, &MenuInventory::OnChangeValueToogle);
    itemScrollInventories.emplace_back(item);
    if (auto* button = obj->GetComponent<engine::Button>())
      button->onClick.AddListener(engine::Bind(this, [this, entry = engine::Ref<ItemScrollInventory>(item)] {
        if (entry && parentGroup) entry->CreateMiniPopup(parentGroup->transform());
      }));
  }
  // Run once all entries are listed, so ticks present from the start already count.
  OnChangeValueToogle();
}

void MenuInventory::ClearContainer() {
  if (!container) return;
  for (ItemScrollInventory* item : container->gameObject().GetComponentsInChildren<ItemScrollInventory>(true)) {
    // Destroy takes effect at the end of the frame; made inactive, the old entries leave the
    // layout before the new ones join it.
    item->gameObject().SetActive(false);
    world().Destroy(&item->gameObject());
  }
}

void MenuInventory::OnChangeValueToogle() {
  int sum = 0;
  for (const auto& item : itemScrollInventories)
    if (item && item->IsUnLock() && item->IsChoiced()) ++sum;
  // This second pass needs the finished sum. Ticked entries are skipped so they can still be
  // unticked at the limit; unticking one of two drops the sum to 1 and frees the others.
  for (const auto& item : itemScrollInventories) {
    if (!item || !item->IsUnLock() || item->IsChoiced()) continue;
    if (sum >= MAX_CHOSEN)
      item->SetItemCanNotSelect();
    else
      item->SetItemCanSelect();
  }
}

void MenuInventory::SaveDataSelect() {
  std::vector<TypeSpecialItem> chosen;
  engine::Json names = engine::Json::array();
  for (const auto& item : itemScrollInventories)
    if (item && item->IsChoiced()) {
      chosen.push_back(item->CurrentData().type);
      names.push_back(std::string(ToName(item->CurrentData().type)));
    }
  engine::Trace::Emit("inventory", {{"chosen", names}});
  if (DataManager* data = DataManager::Instance()) data->AddSpecialItemPlayerUse(std::move(chosen));
}

}  // namespace quillbox
