#pragma once
// The weapons table: each weapon with its thrown-weapon template, its picture and its damage
// ladder. A ladder lists its steps in level order from Dame_0 without gaps (1 to 6 steps), so
// the step at position i has level i and the last step is the weapon's top level; the table is
// checked for that when it loads.

#include <cstdint>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "engine/core/template_asset.h"
#include "engine/serialization/fields.h"

namespace quillbox {

// One step of a ladder.
struct DameUpgrade {
  TypeDameUpgrade dameLevel = TypeDameUpgrade::Dame_0;
  std::int32_t money = 0;  // energy price of upgrading to this step
  std::int32_t dame = 0;   // damage a thrown weapon deals at this level

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, dameLevel);
    QB_FIELD(v, money);
    QB_FIELD(v, dame);
  }
  bool operator==(const DameUpgrade&) const = default;
};

// The ladder of one weapon.
struct ListDamesUpgrade {
  std::vector<DameUpgrade> listDameUpgrade;
  std::string source;  // where it was read, for messages; not a field

  // Exactly one match on dameLevel.
  const DameUpgrade& GetDameUpgrade(TypeDameUpgrade level) const;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, listDameUpgrade);
  }
};

struct DataOneWapons {
  std::string name;
  TypeWapons typeWapons = TypeWapons::SWORD_WOOD;
  engine::Prefab objectTemplate;  // what the character throws
  std::string image;              // sprite name, in menus and in the character's hand
  ListDamesUpgrade currenDame;
  std::string description;

  // At the top level: the ladder holds level + 1 steps.
  bool CheckDamageUpgradeIsMax(TypeDameUpgrade level) const;
  // Exactly one match on dameLevel.
  const DameUpgrade& GetCurrentDamageUpgrade(TypeDameUpgrade level) const;
  // The step after the current one; raises TableLookupError at the top (ask
  // CheckDamageUpgradeIsMax first).
  const DameUpgrade& GetNextDamageUpgrade(TypeDameUpgrade level) const;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, name);
    QB_FIELD(v, typeWapons);
    QB_FIELD(v, objectTemplate);
    QB_FIELD(v, image);
    QB_FIELD(v, currenDame);
    QB_FIELD(v, description);
  }
};

// Content asset "tables/DataWaponsAsset".
struct DataWaponsAsset {
  std::vector<DataOneWapons> listDataWapons;
  std::string source;  // asset name; not a field

  // Exactly one match on typeWapons.
  const DataOneWapons& GetWapons(TypeWapons type) const;

  // Keys defined and unique, ladders complete and in order, prices and damage not negative,
  // pictures present. Also names each ladder's source for its messages.
  void Validate();

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, listDataWapons);
  }
};

}  // namespace quillbox

namespace engine {
template <>
struct AssetLoader<quillbox::DataWaponsAsset> {
  static std::shared_ptr<quillbox::DataWaponsAsset> Load(const std::string& name, const std::string& path);
};
}  // namespace engine
