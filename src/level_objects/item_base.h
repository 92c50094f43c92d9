#pragma once
// Base of every touchable level object: holds the object's value record and turns contacts of
// the player character into OnPlayerTrigger / OnPlayerCollision. Contacts with anything that is
// not part of a character are ignored.
//
// Every level object carries a special item in the level data file; one that is not a carrier
// carries None and ignores a new one, so the level data finds the carrier of an object through
// its first ItemBase. A template therefore holds its carrier as its first ItemBase.

#include "data/game_types.h"
#include "data/special_item_carrier.h"
#include "engine/serialization/fields.h"

namespace quillbox {

class PlayerController;

// The character a collider belongs to: a PlayerController on its object or a parent.
PlayerController* PlayerOf(const engine::Collider2D& collider);

class ItemBase : public ISpecialItemCarrier {
  QB_COMPONENT(ItemBase, ISpecialItemCarrier)

 public:
  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, item);
  }

  const Item& GetItem() const { return item; }

  TypeSpecialItem SpecialItem() const override { return TypeSpecialItem::None; }
  void SetSpecialItem(TypeSpecialItem) override {}

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  virtual void OnPlayerCollision(PlayerController& /*player*/) {}
  virtual void OnPlayerTrigger(PlayerController& /*player*/) {}

  // Stops every collider of this object at once (reports not yet delivered are dropped too),
  // then destroys the object at the end of the frame.
  void Consume();

  // Set on the template; the code only reads it.
  Item item;
};

}  // namespace quillbox
