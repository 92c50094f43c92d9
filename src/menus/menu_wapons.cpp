/*
 * Builds a button for each owned weapon and swaps the grid for the upgrade panel when one is
 * clicked. OnEnable rebuilds the entries through ShowListManual and SetUpOneItem. ClickOneItem
 * gives the panel a callback, and when the panel is cancelled that callback brings the grid back
 * and refreshes the clicked entry without a rebuild.
 */
#include "menus/menu_wapons.h"

#include "data/data_manager.h"
#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/grid_layout_group.h"
#include "menus/item_scroll_wapons.h"
#include "menus/menu_upgrade_wapons.h"

namespace quillbox {

// Division rounded up: 7 cells in 3 columns give 2 + 1 = 3 rows, and 6 cells give 2. Without a
// positive column count each cell takes a row, which also avoids dividing by zero.
int MenuWapons::Rows(int count, int columns) {
  if (columns <= 0) return count;
  return count / columns + (count % columns ? 1 : 0);
}

void MenuWapons::Start() {
  MenuPopup::Start();
  if (btnOk) btnOk->onClick.AddListener(engine::Bind(this, [this] { ClosePopup(); }));
}

void MenuWapons::OnEnable() {
  MenuPopup::OnEnable();
  ShowListManual();
}

void MenuWapons::ShowListManual() {
  itemScrollInventories.clear();
  ClearContainer();
  DataManager* data = DataManager::Instance();
  if (!data || !dataWapons || !container) return;
  // Sized for the whole table, owned or not; the grid gives every entry its cell.
  if (auto* grid = container->GetComponent<engine::GridLayoutGroup>()) {
    const int rows = Rows(static_cast<int>(dataWapons->listDataWapons.size()), grid->constraintCount);
    container->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                         static_cast<float>(rows) * (grid->cellSize.y + grid->spacing.y));
  }
  // Entries follow table order, and a weapon with no unlock record is skipped.
  for (const DataOneWapons& weapon : dataWapons->listDataWapons)
    if (const DataWaponsUnlock* unlock = data->player().GetDataUnlock(weapon.typeWapons)) SetUpOneItem(weapon, *unlock);
}

void MenuWapons::ClearContainer() {
  if (!container) return;
  for (ItemScrollWapons* item : container->gameObject().GetComponentsInChildren<ItemScrollWapons>(true)) {
    // Out of the grid at once; gone at the end of the frame.
    item->gameObject().SetActive(false);
    world().Destroy(&item->gameObject());
  }
}

void MenuWapons::SetUpOneItem(const DataOneWapons& data, const DataWaponsUnlock& unlock) {
  if (!templateButtonItem) return;
  engine::GameObject* obj = world().Instantiate(*templateButtonItem, &container->transform());
  // Named after the weapon, so a script can click it: .../container/SWORD_WOOD.
  obj->SetName(std::string(ToName(data.typeWapons)));
  auto* item = obj->GetComponent<ItemScrollWapons>();
  if (!item) return;
  const WaponsHandle weapon(dataWapons, data.typeWapons);
  item->SetData(weapon, unlock);
  itemScrollInventories.emplace_back(item);
  if (auto* button = obj->GetComponent<engine::Button>()) {
    // The owned level is read at the click: an upgrade bought since must show.
    button->onClick.AddListener(engine::Bind(this, [this, entry = engine::Ref<engine::GameObject>(obj), weapon] {
      const DataManager* now = DataManager::Instance();
      const DataWaponsUnlock* owned = now ? now->saveGame.player.GetDataUnlock(weapon.type()) : nullptr;
      // A rebuild may have destroyed the entry, so the reference is tested before it is used.
      if (entry && owned) ClickOneItem(*entry, weapon, *owned);
    }));
  }
}

void MenuWapons::ClickOneItem(engine::GameObject& obj, const WaponsHandle& data, const DataWaponsUnlock& unlock) {
  // Tested before the grid is hidden, because the panel's callback is what shows the grid again.
  if (!menuUpgradeWapons) return;
  if (groupCurrentMenu) groupCurrentMenu->SetActive(false);
  menuUpgradeWapons->gameObject().SetActive(true);
  const engine::Ref<engine::GameObject> entry(&obj);
  menuUpgradeWapons->SetUpdata(
      data, unlock, engine::Bind(this, [this, entry](bool isMaxLevel) {
        // Runs on cancel, possibly after several purchases. The grid returns before the entry is
        // tested, so it comes back even if the entry is gone.
        if (groupCurrentMenu) groupCurrentMenu->SetActive(true);
        if (!entry) return;
        if (auto* item = entry->GetComponent<ItemScrollWapons>()) {
          item->ShowTextMaxLevel(isMaxLevel);
          // The level comes from the save, since the unlock record handed over at the click may
          // predate a purchase.
          if (const DataManager* data = DataManager::Instance())
            if (const DataWaponsUnlock* now = data->saveGame.player.GetDataUnlock(item->CurrentData().type()))
              item->ShowLevel(now->currentTypeDameUpdate);
        }
        // Only this entry's animations stop, and only when no upgrade is reported or there is no
        // DataManager.
        const DataManager* data = DataManager::Instance();
        if (!data || !data->CheckHasWaponUpdate())
          for (engine::Animation* attention : entry->GetComponentsInChildren<engine::Animation>(true))
            attention->SetEnabled(false);
      }));
}

}  // namespace quillbox
