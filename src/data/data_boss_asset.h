#pragma once
// The boss table: one record per boss kind (every TypeBoss but Normal that a level names).

#include <cstdint>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "engine/core/template_asset.h"
#include "engine/serialization/fields.h"

namespace quillbox {

struct DataBoss {
  std::string name;  // title on the boss's health bar
  TypeBoss typeBoss = TypeBoss::Boss1_Low;
  engine::Prefab objectTemplate;  // the boss object
  std::int32_t health = 0;        // starting health
  std::string image;              // sprite name; not used by the game itself

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, name);
    QB_FIELD(v, typeBoss);
    QB_FIELD(v, objectTemplate);
    QB_FIELD(v, health);
    QB_FIELD(v, image);
  }
};

// Content asset "tables/DataBossAsset".
struct DataBossAsset {
  std::vector<DataBoss> listDataBoss;
  std::string source;  // asset name; not a field

  // Exactly one match on typeBoss.
  const DataBoss& GetBoss(TypeBoss type) const;

  // Kinds defined, not Normal and unique; health above 0; pictures present.
  void Validate();

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, listDataBoss);
  }
};

}  // namespace quillbox

namespace engine {
template <>
struct AssetLoader<quillbox::DataBossAsset> {
  static std::shared_ptr<quillbox::DataBossAsset> Load(const std::string& name, const std::string& path);
};
}  // namespace engine
