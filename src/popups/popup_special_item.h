#pragma once
// Announces a special item just picked up: its icon and description from the special-item table,
// and an OK button that closes it. Game time stands still while it is shown, so nothing moves
// onto the waiting character.

#include "data/data_special_item.h"
#include "data/game_types.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/platform/resources.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup_base.h"

namespace quillbox {

class PopupSpecialItem : public Popup<> {
  QB_COMPONENT(PopupSpecialItem, Popup<>)

 public:
  static constexpr const char* NAME = "PopupSpecialItem";

  PopupSpecialItem() { freezeTime = true; }

  // Authored.
  engine::Asset<DataSpecialItem> dataSpecialItem;
  engine::Ref<engine::Text> content;
  engine::Ref<engine::Button> btnOK;
  engine::Ref<engine::Image> imageIcon;

  template <class V>
  void Fields(V& v) {
    PopupBase::Fields(v);
    QB_FIELD(v, dataSpecialItem);
    QB_FIELD(v, content);
    QB_FIELD(v, btnOK);
    QB_FIELD(v, imageIcon);
  }

  // Fills the popup for the item; the run controller calls it right after creating it.
  void SetDataSpecialItem(TypeSpecialItem type);
  TypeSpecialItem type() const { return type_; }
  void OnClickOK();

 protected:
  void Start() override;

 private:
  TypeSpecialItem type_ = TypeSpecialItem::None;
};

}  // namespace quillbox
