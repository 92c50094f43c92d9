#pragma once
// Moves the character's colliders between the physics layers of a normal, a pass-through and a
// dying character. Which layers touch which is the project's collision matrix.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/physics/collider_2d.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class PlayerChangeLayerMask : public engine::Component {
  QB_COMPONENT(PlayerChangeLayerMask, engine::Component)

 public:
  static constexpr const char* LAYER_PLAYER_NORMAL = "Player";
  static constexpr const char* LAYER_PLAYER_DIE = "PlayerDie";
  static constexpr const char* LAYER_PLAYER_THROUGH = "PlayerThrough";

  // The colliders the normal/through switch moves (authored on the template).
  std::vector<engine::Ref<engine::Collider2D>> listCollider;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, listCollider);
  }

  void ChangeLayerPlayerNormal() { ChangeLayerMask(LAYER_PLAYER_NORMAL); }
  void ChangeLayerPlayerThrough() { ChangeLayerMask(LAYER_PLAYER_THROUGH); }
  // Every collider, listed or not: a dying character must touch nothing but the ground.
  void ChangeLayerPlayerDie() { ChangeAllLayerMask(LAYER_PLAYER_DIE); }

  // The object of each listed collider goes to the layer.
  void ChangeLayerMask(std::string_view nameMask);
  // The object of each collider on this object and its active children goes to the layer.
  void ChangeAllLayerMask(std::string_view nameMask);
};

}  // namespace quillbox
