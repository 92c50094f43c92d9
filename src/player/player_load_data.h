#pragma once
// Dresses the character with the weapon the save says it carries, and answers that weapon's
// damage and thrown-weapon template for the boss fight.

#include <cstdint>

#include "data/data_wapons_asset.h"
#include "data/save_game_data.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/platform/resources.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class PlayerLoadData : public engine::Component {
  QB_COMPONENT(PlayerLoadData, engine::Component)

 public:
  engine::Asset<DataWaponsAsset> dataWapons;   // the weapons table
  engine::Ref<engine::SpriteRenderer> sword;   // the weapon in the character's hand
  engine::Ref<engine::SpriteRenderer> shield;  // not changed by the code
  engine::Ref<engine::SpriteRenderer> hair;    // not changed by the code
  DataPlayer dataPlayer;                       // the save's player record, taken at start
  DataOneWapons currentWapons;                 // the table row of the carried weapon

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, dataWapons);
    QB_FIELD(v, sword);
    QB_FIELD(v, shield);
    QB_FIELD(v, hair);
  }

  // Damage a thrown weapon deals at the carried weapon's level.
  std::int32_t Dame() const;
  // What the character throws.
  const engine::Prefab& Wapons() const { return currentWapons.objectTemplate; }

  // Takes the player record of the run state, finds its weapon in the table (exactly one row
  // must match) and shows the weapon's picture in the hand.
  void LoadData();

 protected:
  void Start() override { LoadData(); }
};

}  // namespace quillbox
