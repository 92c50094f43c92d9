/*
 * Finds the record of a boss kind and checks the table when it is loaded. LoadContentTable reads
 * the JSON, sets source and then calls Validate, so lookups in a loaded table work on records
 * already checked.
 */
#include "data/data_boss_asset.h"

#include "data/content_table.h"

namespace quillbox {

const DataBoss& DataBossAsset::GetBoss(TypeBoss type) const {
  return ExactlyOne(
      listDataBoss, [type](const DataBoss& b) { return b.typeBoss == type; }, TableName("DataBossAsset", source),
      "typeBoss " + EnumText(type));
}

void DataBossAsset::Validate() {
  const std::string name = source.empty() ? std::string("DataBossAsset") : source;
  for (size_t i = 0; i < listDataBoss.size(); ++i) {
    const DataBoss& b = listDataBoss[i];
    const std::string at = "listDataBoss[" + std::to_string(i) + "]";
    RequireDefined(
        b.typeBoss, name, [&] { return at + ".typeBoss"; }, "TypeBoss");
    if (b.typeBoss == TypeBoss::Normal)
      FailContent(name, at + ".typeBoss", "Normal is the kind of a level without a boss");
    if (b.health <= 0) FailContent(name, at + ".health", "a boss needs health above 0");
    RequirePictureExists(b.image, name, at + ".image");
  }
  // Keeps GetBoss's single match true: with the same kind at [0] and [2], loading fails at
  // listDataBoss[2].typeBoss and the message points back to [0]. A kind with no record passes here
  // and only fails when GetBoss is asked for it.
  RequireUniqueKeys(
      listDataBoss, [](const DataBoss& b) { return b.typeBoss; }, name, "listDataBoss", "typeBoss");
}

}  // namespace quillbox

namespace engine {
std::shared_ptr<quillbox::DataBossAsset> AssetLoader<quillbox::DataBossAsset>::Load(const std::string& name,
                                                                                    const std::string& path) {
  return quillbox::LoadContentTable<quillbox::DataBossAsset>(name, path);
}
}  // namespace engine
