#pragma once
// The weapons menu: a grid of the weapons the player owns, rebuilt from the save at every
// opening. Choosing one opens its upgrade panel in place of the grid. Its close button is what
// the back key presses.

#include <string_view>
#include <vector>

#include "data/data_wapons_asset.h"
#include "data/save_game_data.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/core/template_asset.h"
#include "engine/platform/resources.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "menus/menu_popup.h"
#include "menus/wapons_handle.h"

namespace quillbox {

class ItemScrollWapons;
class MenuUpgradeWapons;

class MenuWapons : public MenuPopup {
  QB_COMPONENT(MenuWapons, MenuPopup)

 public:
  static constexpr const char* NAME = "MenuWapons";

  // Authored.
  engine::Asset<DataWaponsAsset> dataWapons;
  engine::Ref<engine::RectTransform> container;      // with a GridLayoutGroup
  engine::Prefab templateButtonItem;                 // a Button, an ItemScrollWapons, an attention Animation
  engine::Ref<engine::Button> btnOk;                 // closes the menu
  engine::Ref<engine::GameObject> groupCurrentMenu;  // the grid part, hidden while the panel is open
  engine::Ref<MenuUpgradeWapons> menuUpgradeWapons;

  // Entries of the current opening, in table order.
  std::vector<engine::Ref<ItemScrollWapons>> itemScrollInventories;

  template <class V>
  void Fields(V& v) {
    PopupBase::Fields(v);
    QB_FIELD(v, dataWapons);
    QB_FIELD(v, container);
    QB_FIELD(v, templateButtonItem);
    QB_FIELD(v, btnOk);
    QB_FIELD(v, groupCurrentMenu);
    QB_FIELD(v, menuUpgradeWapons);
  }

  void ShowListManual();
  void ClearContainer();
  void SetUpOneItem(const DataOneWapons& data, const DataWaponsUnlock& unlock);
  void ClickOneItem(engine::GameObject& obj, const WaponsHandle& data, const DataWaponsUnlock& unlock);
  engine::Button* BackButton() const override { return btnOk.Get(); }

  // Rows of a grid of `count` cells in `columns` columns.
  static int Rows(int count, int columns);

 protected:
  std::string_view MenuName() const override { return NAME; }
  void Start() override;
  void OnEnable() override;
};

}  // namespace quillbox
