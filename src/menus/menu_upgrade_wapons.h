#pragma once
// The upgrade panel of one weapon: its level, its damage, what the next level adds and what it
// costs in saved energy. Buying takes the energy, raises the level, makes the weapon the one the
// knight carries and saves; the buy button reacts only while the saved energy is strictly above
// the price. Closing reports whether the weapon is at its top level; the back key presses its
// cancel button.

#include <string>
#include <string_view>

#include "data/data_wapons_asset.h"
#include "data/save_game_data.h"
#include "engine/core/callback.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/menu_popup.h"
#include "menus/wapons_handle.h"

namespace quillbox {

class MenuUpgradeWapons : public MenuPopup {
  QB_COMPONENT(MenuUpgradeWapons, MenuPopup)

 public:
  static constexpr const char* NAME = "MenuUpgradeWapons";
  static constexpr const char* LEVEL = "LEVEL ";
  static constexpr const char* LEVEL_MAX = "MAX LEVEL";
  static constexpr const char* DESCRIPTION_UPGRADE = "Increased damage +";
  static constexpr float DISABLED_OPACITY = 0.6f;

  // Called when the panel closes, with isMaxlevel.
  engine::Callback<bool> OnUpgradeSuccess;

  // Authored.
  engine::Ref<engine::Text> nameWapons;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> Description;
  engine::Ref<engine::Text> DesUpdate;
  engine::Ref<engine::Text> textMoney;  // in a row laid out by the ContenSizeArea of its parent
  engine::Ref<engine::Image> imageIcon;
  engine::Ref<engine::Button> btnOk;  // with a CanvasGroup for its opacity
  engine::Ref<engine::Button> btnCancel;

  template <class V>
  void Fields(V& v) {
    PopupBase::Fields(v);
    QB_FIELD(v, nameWapons);
    QB_FIELD(v, levelText);
    QB_FIELD(v, Description);
    QB_FIELD(v, DesUpdate);
    QB_FIELD(v, textMoney);
    QB_FIELD(v, imageIcon);
    QB_FIELD(v, btnOk);
    QB_FIELD(v, btnCancel);
  }

  // Fills the panel for the weapon of `handle` at the owned level; nothing for an empty handle.
  void SetUpdata(const WaponsHandle& handle, const DataWaponsUnlock& unlock, engine::Callback<bool> onUpgrade);
  void OnClickBuy();
  // Closes the panel, then reports; nothing when it is not open.
  void OnClickCancel();
  engine::Button* BackButton() const override { return btnCancel.Get(); }

  bool isMaxlevel() const { return isMaxlevel_; }
  // Whether the buy button reacts now.
  bool CanBuy() const;
  // "LEVEL 1/6" for Dame_0 of a six-step ladder; "MAX LEVEL" at the top.
  static std::string LevelText(const DataOneWapons& wapons, TypeDameUpgrade level);
  // Saved energy is enough only when it is above the price: equal is not enough.
  static bool IsAffordable(std::int32_t money, std::int32_t totalEnergy) { return money < totalEnergy; }

 protected:
  std::string_view MenuName() const override { return NAME; }
  void Start() override;

 private:
  void SetBuyEnabled(bool enabled);

  WaponsHandle currentWapons_;
  DameUpgrade saveLevelWillUpdate_;
  bool isMaxlevel_ = false;
};

}  // namespace quillbox
