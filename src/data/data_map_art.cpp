/*
 * Finds the scenery of a map and checks the table that holds it. Validate reads each layer's
 * picture through the same Layer lookup that other code calls, so names and fields are checked
 * together.
 */
#include "data/data_map_art.h"

#include "data/content_table.h"

namespace quillbox {

// The pointer leads into this record and lasts no longer than it. Each name in kMapLayers needs a
// branch here, because Validate dereferences the result without a null test.
const std::string* JsMapArt::Layer(const std::string& layer) const {
  if (layer == "sky") return &sky;
  if (layer == "clouds") return &clouds;
  if (layer == "farHills") return &farHills;
  if (layer == "nearHills") return &nearHills;
  if (layer == "underground") return &underground;
  return nullptr;
}

const JsMapArt& DataMapArt::ForMap(int map) const {
  // Must come before the clamp, whose upper bound would be -1 for an empty table. With three maps,
  // 7 gives entry 2 and -1 gives entry 0.
  if (listMapArt.empty()) throw TableLookupError(TableName("DataMapArt", source) + ": no maps");
  return listMapArt[static_cast<size_t>(std::clamp(map, 0, static_cast<int>(listMapArt.size()) - 1))];
}

void DataMapArt::Validate() const {
  const std::string name = source.empty() ? std::string("DataMapArt") : source;
  if (listMapArt.size() != static_cast<size_t>(MAP_COUNT))
    FailContent(name, "listMapArt",
                std::to_string(listMapArt.size()) + " entries, expected one for each of the " +
                    std::to_string(MAP_COUNT) + " maps");
  for (size_t i = 0; i < listMapArt.size(); ++i) {
    const JsMapArt& map = listMapArt[i];
    const std::string at = "listMapArt[" + std::to_string(i) + "]";
    if (map.name.empty()) FailContent(name, at + ".name", "a map needs a name");
    for (const char* layer : kMapLayers) {
      const std::string& picture = *map.Layer(layer);
      if (picture.empty()) FailContent(name, at + "." + layer, "no picture named");
      RequirePictureExists(picture, name, at + "." + layer);
    }
    if (map.ground.empty()) FailContent(name, at + ".ground", "no picture named");
    RequirePictureExists(map.ground, name, at + ".ground");
    // Only earlier entries are compared, so a repeated name is reported at its later position.
    for (size_t k = 0; k < i; ++k)
      if (listMapArt[k].name == map.name)
        FailContent(name, at + ".name", "'" + map.name + "' is listed twice (first at [" + std::to_string(k) + "])");
  }
}

}  // namespace quillbox

namespace engine {
std::shared_ptr<quillbox::DataMapArt> AssetLoader<quillbox::DataMapArt>::Load(const std::string& name,
                                                                              const std::string& path) {
  return quillbox::LoadContentTable<quillbox::DataMapArt>(name, path);
}
}  // namespace engine
