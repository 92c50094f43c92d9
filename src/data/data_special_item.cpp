/*
 * Finds special items by a linear search and checks the table's entries. Validate names a bad
 * entry by its position, and its check for unique types is what makes the first match in
 * GetSpecialItem the only one.
 */
#include "data/data_special_item.h"

#include "data/content_table.h"

namespace quillbox {

// The pointer leads into listSpecialItemData, so it holds only while that vector is unchanged.
const JsSpecialItemData* DataSpecialItem::GetSpecialItem(TypeSpecialItem type) const {
  for (const JsSpecialItemData& item : listSpecialItemData)
    if (item.type == type) return &item;
  return nullptr;
}

void DataSpecialItem::Validate() {
  const std::string name = source.empty() ? std::string("DataSpecialItem") : source;
  for (size_t i = 0; i < listSpecialItemData.size(); ++i) {
    const JsSpecialItemData& item = listSpecialItemData[i];
    const std::string at = "listSpecialItemData[" + std::to_string(i) + "]";
    RequireDefined(
        item.type, name, [&] { return at + ".type"; }, "TypeSpecialItem");
    // None is a named value of the enumeration, so a test for defined values alone would let it
    // pass.
    if (item.type == TypeSpecialItem::None) FailContent(name, at + ".type", "None is not a special item");
    RequirePictureExists(item.imageIcon, name, at + ".imageIcon");
  }
  RequireUniqueKeys(
      listSpecialItemData, [](const JsSpecialItemData& s) { return s.type; }, name, "listSpecialItemData", "type");
}

}  // namespace quillbox

namespace engine {
std::shared_ptr<quillbox::DataSpecialItem> AssetLoader<quillbox::DataSpecialItem>::Load(const std::string& name,
                                                                                        const std::string& path) {
  return quillbox::LoadContentTable<quillbox::DataSpecialItem>(name, path);
}
}  // namespace engine
