#pragma once
// Deadly obstacle: a solid hit kills the character (its dying sequence); a trigger contact
// does nothing, so an obstacle made a trigger is harmless on purpose.

#include "level_objects/item_base.h"

namespace quillbox {

class BarrierrChecCollision : public ItemBase {
  QB_COMPONENT(BarrierrChecCollision, ItemBase)

 protected:
  void OnPlayerCollision(PlayerController& player) override;
};

}  // namespace quillbox
