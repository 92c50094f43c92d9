#pragma once
// The special-item inventory: every item of the table in a grid, locked or with a tick. At most
// two unlocked items can be ticked; the others are dimmed while two are. Closing saves the
// choice for the coming runs (there is no way to close without saving); the back key presses
// its close button.

#include <string_view>
#include <vector>

#include "data/data_special_item.h"
#include "data/game_types.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/core/template_asset.h"
#include "engine/platform/resources.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "menus/menu_popup.h"

namespace quillbox {

class ItemScrollInventory;

class MenuInventory : public MenuPopup {
  QB_COMPONENT(MenuInventory, MenuPopup)

 public:
  static constexpr const char* NAME = "MenuInventory";
  static constexpr int MAX_CHOSEN = 2;

  // Authored.
  engine::Asset<DataSpecialItem> dataSpecialItem;
  engine::Ref<engine::RectTransform> container;  // with a GridLayoutGroup
  engine::Prefab templateButtonItem;             // a Button, an ItemScrollInventory, a CanvasGroup, a Toggle
  engine::Ref<engine::Button> btnOk;             // saves and closes
  engine::Ref<engine::GameObject> parentGroup;   // where description bubbles go

  // Entries of the current opening, in table order.
  std::vector<engine::Ref<ItemScrollInventory>> itemScrollInventories;

  template <class V>
  void Fields(V& v) {
    PopupBase::Fields(v);
    QB_FIELD(v, dataSpecialItem);
    QB_FIELD(v, container);
    QB_FIELD(v, templateButtonItem);
    QB_FIELD(v, btnOk);
    QB_FIELD(v, parentGroup);
  }

  void ShowListManual();
  void ClearContainer();
  // The ticked items, in table order, become the saved choice.
  void SaveDataSelect();
  // The selection rule: with two ticked, the other unlocked entries cannot be ticked.
  void OnChangeValueToogle();
  engine::Button* BackButton() const override { return btnOk.Get(); }

 protected:
  std::string_view MenuName() const override { return NAME; }
  void Start() override;
  void OnEnable() override;
};

}  // namespace quillbox
