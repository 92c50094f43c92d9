/*
 * Finds level-object templates by name or by position and creates objects from them. The list
 * comes from the asset file or, when the file has no such key, from the folder, which Loaded
 * reads. CreateObject uses the lookup by name and turns its empty result into a TableLookupError.
 */
#include "data/data_templates_object.h"

#include "data/content_table.h"
#include "engine/core/world.h"

namespace quillbox {

engine::Prefab DataTemplatesObject::GetObject(TypeItem type) const {
  const std::string_view name = ToName(type);
  // Empty handles in the list are skipped before their name is read.
  for (const engine::Prefab& p : listTemplateItems)
    if (p && p->name() == name) return p;
  return {};
}

engine::Prefab DataTemplatesObject::GetObject(int index) const {
  // Tested before the cast to size_t below, which would turn -1 into a huge position.
  if (index < 0 || index >= static_cast<int>(listTemplateItems.size()))
    throw TableLookupError(TableName("DataTemplatesObject", source) + ": no template at position " +
                           std::to_string(index) + " (it holds " + std::to_string(listTemplateItems.size()) + ")");
  return listTemplateItems[static_cast<size_t>(index)];
}

engine::GameObject* DataTemplatesObject::CreateObject(const JsItemData& item, engine::Transform* parent,
                                                      bool hidden) const {
  const engine::Prefab prefab = GetObject(item.type);
  if (!prefab)
    throw TableLookupError(TableName("DataTemplatesObject", source) + ": no template named '" + EnumText(item.type) +
                           "' in folder " + nameFolder);
  return engine::World::Get().Instantiate(*prefab, parent, [&](engine::GameObject& object) {
    JsItemData::SetDataToObject(item, object);
    if (hidden) object.SetActive(false);
  });
}

void DataTemplatesObject::Loaded(const engine::Json& json) {
  // The key decides, not its content: a file with an empty listTemplateItems keeps an empty list
  // and the folder is not read.
  if (json.contains("listTemplateItems")) return;
  try {
    LoadAllTemplateItems();
  } catch (const engine::FieldError& e) {
    throw engine::FieldError(source + ": gathering the templates of " + nameFolder + ": " + e.what());
  }
}

void DataTemplatesObject::LoadAllTemplateItems() {
  listTemplateItems.clear();
  for (const std::string& file : engine::Resources::List(nameFolder, ".json")) {
    // Cuts the 5 characters of ".json": in the folder Items, "Star.json" gives "Items/Star".
    const std::string name = nameFolder + "/" + file.substr(0, file.size() - 5);
    listTemplateItems.push_back(engine::Prefab::Load(name));
  }
}

}  // namespace quillbox

namespace engine {
std::shared_ptr<quillbox::DataTemplatesObject> AssetLoader<quillbox::DataTemplatesObject>::Load(
    const std::string& name, const std::string& path) {
  return quillbox::LoadContentTable<quillbox::DataTemplatesObject>(name, path);
}
}  // namespace engine
