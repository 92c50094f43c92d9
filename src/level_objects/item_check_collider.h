#pragma once
// Collectibles and springs. A touch of the character, trigger or solid, shows the pick-up
// effect and hands the value record to the character. A collectible is eaten: its colliders
// stop at once and it is gone at the end of the frame. A spring stays, bounces (trigger
// "IsJump" on the nearest animator of it or a parent) and reacts again at every later touch.

#include "engine/core/object_fields.h"
#include "engine/serialization/field_declaration.h"
#include "level_objects/item_base.h"

namespace quillbox {

class ItemCheckCollider : public ItemBase {
  QB_COMPONENT(ItemCheckCollider, ItemBase)

 public:
  // Pick-up effect, activated at the touch; may be unset.
  engine::Ref<engine::GameObject> effect;

  template <class V>
  void Fields(V& v) {
    ItemBase::Fields(v);
    QB_FIELD(v, effect);
  }

  // The star bonus turns it off on the stars it emits.
  bool IsAllowShowEffect() const { return isAllowShowEffect_; }
  void SetIsAllowShowEffect(bool allow) { isAllowShowEffect_ = allow; }

 protected:
  void Awake() override { isAllowShowEffect_ = true; }
  void OnPlayerCollision(PlayerController& player) override { PickUp(player); }
  void OnPlayerTrigger(PlayerController& player) override { PickUp(player); }

 private:
  void PickUp(PlayerController& player);
  bool isAllowShowEffect_ = true;
};

}  // namespace quillbox
