#pragma once
// On the character: throws a copy of the carried weapon at the boss. The throw aims at where
// the boss is when it leaves the hand and deals the damage of the weapon and level carried at
// that moment; a boss that moves on may be missed.

#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "player/player_load_data.h"

namespace quillbox {

class PlayerAttacks : public engine::Component {
  QB_COMPONENT(PlayerAttacks, engine::Component)

 public:
  static constexpr float FLIGHT_TIME = 0.3f;          // seconds to where the boss was
  static constexpr float MISSED_REMOVE_AFTER = 1.0f;  // a miss shows no more and goes after this

  engine::Ref<PlayerLoadData> data;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, data);
  }

  // Nothing without a boss in the scene or a weapon to throw.
  void Attack();
  // A throw that hit nothing: hidden at once, gone a second later.
  static void OnFinishMove(engine::GameObject* obj);
};

}  // namespace quillbox
