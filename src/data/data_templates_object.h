#pragma once
// The table of level-object templates. Each template's name is the name of the TypeItem it
// stands for ("Star", "Rope_Hammer", "Special_Item"); variants with other names are reached by
// position only.
//
// The asset file usually holds only "nameFolder": when it has no "listTemplateItems", the list
// is gathered from that folder (LoadAllTemplateItems) as the asset loads, so it always matches
// the templates that are there, none included.

#include <string>
#include <vector>

#include "data/game_types.h"
#include "data/level_data.h"
#include "engine/core/template_asset.h"
#include "engine/serialization/fields.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace quillbox {

struct DataTemplatesObject {
  std::string nameFolder = "Items";
  std::vector<engine::Prefab> listTemplateItems;
  std::string source;  // asset name; not a field

  const std::vector<engine::Prefab>& ListTemplateItems() const { return listTemplateItems; }
  // First match on the template's name; empty when none has the name of `type`.
  engine::Prefab GetObject(TypeItem type) const;
  // The template at a position (the editor picks by position); raises TableLookupError when the
  // position does not exist.
  engine::Prefab GetObject(int index) const;
  // Creates a copy of GetObject(item.type) under `parent` with the record applied to it
  // (JsItemData::SetDataToObject) before it wakes, so that its bodies are made where it
  // stands; a `hidden` copy is made inactive and wakes when shown. Raises TableLookupError
  // when no template has that name.
  engine::GameObject* CreateObject(const JsItemData& item, engine::Transform* parent, bool hidden = false) const;
  // Empties the list, then appends every template of the folder `nameFolder` in the order the
  // resource folder lists them (by file name).
  void LoadAllTemplateItems();

  // After reading: gathers the folder when the file lists no templates.
  void Loaded(const engine::Json& json);
  void Validate() {}

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, nameFolder);
    QB_FIELD(v, listTemplateItems);
  }
};

}  // namespace quillbox

namespace engine {
template <>
struct AssetLoader<quillbox::DataTemplatesObject> {
  static std::shared_ptr<quillbox::DataTemplatesObject> Load(const std::string& name, const std::string& path);
};
}  // namespace engine
