#pragma once
// On a thrown weapon (a child of its root): the first trigger contact with a boss deals the
// throw's damage and removes the weapon. Anything else it passes is left alone.

#include <cstdint>

#include "engine/core/component.h"

namespace quillbox {

class WaponsCollision : public engine::Component {
  QB_COMPONENT(WaponsCollision, engine::Component)

 public:
  std::int32_t Dame() const { return dame_; }
  void SetDame(std::int32_t value) { dame_ = value; }

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  std::int32_t dame_ = 0;
};

}  // namespace quillbox
