#pragma once
// The special-item table: how each special item is shown to the player.

#include <string>
#include <vector>

#include "data/game_types.h"
#include "engine/platform/resources.h"
#include "engine/serialization/fields.h"

namespace quillbox {

struct JsSpecialItemData {
  TypeSpecialItem type = TypeSpecialItem::None;
  std::string imageIcon;  // sprite name
  std::string description;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, type);
    QB_FIELD(v, imageIcon);
    QB_FIELD(v, description);
  }
};

// Content asset "tables/DataSpecialItem".
struct DataSpecialItem {
  std::vector<JsSpecialItemData> listSpecialItemData;  // the inventory shows all of it, in order
  std::string source;                                  // asset name; not a field

  const std::vector<JsSpecialItemData>& ListSpecialItemData() const { return listSpecialItemData; }
  // First match on type; null when the table has no entry for it.
  const JsSpecialItemData* GetSpecialItem(TypeSpecialItem type) const;

  // Items defined, not None and unique; icons present.
  void Validate();

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, listSpecialItemData);
  }
};

}  // namespace quillbox

namespace engine {
template <>
struct AssetLoader<quillbox::DataSpecialItem> {
  static std::shared_ptr<quillbox::DataSpecialItem> Load(const std::string& name, const std::string& path);
};
}  // namespace engine
