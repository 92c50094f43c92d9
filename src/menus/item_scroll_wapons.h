#pragma once
// One weapon of the weapons menu: its picture, its name and level, and either the upgrade mark
// (below its top level) or the top-level mark.

#include "data/data_wapons_asset.h"
#include "data/save_game_data.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/wapons_handle.h"

namespace quillbox {

class ItemScrollWapons : public engine::Component {
  QB_COMPONENT(ItemScrollWapons, engine::Component)

 public:
  // Authored.
  engine::Ref<engine::Image> imageIcon;
  engine::Ref<engine::Image> imageIconUpgrade;  // shown below the top level
  engine::Ref<engine::Text> levelMaxText;       // shown at the top level
  engine::Ref<engine::Text> nameText;           // may be empty
  engine::Ref<engine::Text> levelText;          // "LEVEL 2/6"; may be empty

  // Stored only.
  bool IsChoiced = false;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, imageIcon);
    QB_FIELD(v, imageIconUpgrade);
    QB_FIELD(v, levelMaxText);
    QB_FIELD(v, nameText);
    QB_FIELD(v, levelText);
  }

  // Nothing happens for an empty handle.
  void SetData(const WaponsHandle& data, const DataWaponsUnlock& dataUnlockPlayer);
  void ShowTextMaxLevel(bool isMax);
  // Shows the owned level of the weapon.
  void ShowLevel(TypeDameUpgrade level);
  // The weapon shown; its record is looked up in its table when asked for.
  const WaponsHandle& CurrentData() const { return currentData_; }

 private:
  WaponsHandle currentData_;
};

}  // namespace quillbox
