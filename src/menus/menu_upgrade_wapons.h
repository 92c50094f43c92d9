#pragma once
// The upgrade panel of one weapon: its level, its damage, what the next level adds and what it
// costs in saved energy. Buying takes the energy, raises the level, makes the weapon the one the
// knight carries and saves; the buy button reacts only while the saved energy is strictly above
// the price. Closing reports whether the weapon is at its top level.

#include <string>

#include "data/data_wapons_asset.h"
#include "data/save_game_data.h"
#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quillbox {

class MenuUpgradeWapons : public engine::Component {
  QB_COMPONENT(MenuUpgradeWapons, engine::Component)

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
    QB_FIELD(v, nameWapons);
    QB_FIELD(v, levelText);
    QB_FIELD(v, Description);
    QB_FIELD(v, DesUpdate);
    QB_FIELD(v, textMoney);
    QB_FIELD(v, imageIcon);
    QB_FIELD(v, btnOk);
    QB_FIELD(v, btnCancel);
  }

  // Fills the panel for `wapons` at the owned level; `wapons` must outlive the panel's use of it
  // (the weapons table does).
  void SetUpdata(const DataOneWapons& wapons, const DataWaponsUnlock& unlock, engine::Callback<bool> onUpgrade);
  void OnClickBuy();
  void OnClickCancel();

  bool isMaxlevel() const { return isMaxlevel_; }
  // Whether the buy button reacts now.
  bool CanBuy() const;
  // "LEVEL 1/6" for Dame_0 of a six-step ladder; "MAX LEVEL" at the top.
  static std::string LevelText(const DataOneWapons& wapons, TypeDameUpgrade level);
  // Saved energy is enough only when it is above the price: equal is not enough.
  static bool IsAffordable(std::int32_t money, std::int32_t totalEnergy) { return money < totalEnergy; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetBuyEnabled(bool enabled);

  const DataOneWapons* currentWapons_ = nullptr;
  DameUpgrade saveLevelWillUpdate_;
  bool isMaxlevel_ = false;
};

}  // namespace quillbox
