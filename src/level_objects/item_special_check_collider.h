#pragma once
// Special-item carrier: the first touch of the character (trigger only) hands over the special
// item it carries; the carrier is then gone at the end of the frame. Later touches, even of
// other colliders of the same character in the same step, are ignored.

#include "engine/serialization/field_declaration.h"
#include "level_objects/item_base.h"

namespace quillbox {

class ItemSpecialCheckCollider : public ItemBase {
  QB_COMPONENT(ItemSpecialCheckCollider, ItemBase)

 public:
  TypeSpecialItem typeSpecialItem = TypeSpecialItem::None;
  bool isEat = false;

  template <class V>
  void Fields(V& v) {
    ItemBase::Fields(v);
    QB_FIELD(v, typeSpecialItem);
  }

  // Written from the level record when the level is built, read by the editor when it saves.
  TypeSpecialItem SpecialItem() const override { return typeSpecialItem; }
  void SetSpecialItem(TypeSpecialItem special) override { typeSpecialItem = special; }

 protected:
  void OnPlayerTrigger(PlayerController& player) override;
};

}  // namespace quillbox
