#pragma once
// What the level data file needs of a special-item carrier: the special item it carries.
// The carrier component of level objects derives from this.

#include "data/game_types.h"
#include "engine/core/component.h"

namespace quillbox {

class ISpecialItemCarrier : public engine::Component {
  QB_COMPONENT(ISpecialItemCarrier, engine::Component)

 public:
  virtual TypeSpecialItem SpecialItem() const = 0;
  virtual void SetSpecialItem(TypeSpecialItem item) = 0;
};

}  // namespace quillbox
