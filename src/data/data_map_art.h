#pragma once
// The scenery of each map: the pictures of its background layers, its ground and the colour
// behind them all. Levels come in blocks of LEVELS_PER_MAP, each closed by its boss; each block
// is one map, and levels past the last block stay in the last map.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/platform/resources.h"
#include "engine/serialization/fields.h"

namespace quillbox {

inline constexpr int LEVELS_PER_MAP = 15;
inline constexpr int MAP_COUNT = 3;

// The map (0, 1, 2) the level counter is in.
inline int MapOfLevel(std::int32_t level) { return std::clamp(level / LEVELS_PER_MAP, 0, MAP_COUNT - 1); }

// Names of the background layers a map gives a picture to, as background layers name them.
inline constexpr const char* kMapLayers[] = {"sky", "clouds", "farHills", "nearHills", "underground"};

struct JsMapArt {
  std::string name;
  engine::Color skyColor = engine::Color::white();  // behind the sky, where a shape shows more than it
  std::string sky;                                  // sprite names
  std::string clouds;
  std::string farHills;
  std::string nearHills;
  std::string underground;
  std::string ground;  // the top of every ground tile of the map's levels

  // The picture of a layer named in kMapLayers; null for any other name.
  const std::string* Layer(const std::string& layer) const;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, name);
    QB_FIELD(v, skyColor);
    QB_FIELD(v, sky);
    QB_FIELD(v, clouds);
    QB_FIELD(v, farHills);
    QB_FIELD(v, nearHills);
    QB_FIELD(v, underground);
    QB_FIELD(v, ground);
  }
};

// Content asset "tables/DataMapArt": one entry a map, in map order.
struct DataMapArt {
  std::vector<JsMapArt> listMapArt;
  std::string source;  // asset name; not a field

  // The art of a map, held to the maps the table has.
  const JsMapArt& ForMap(int map) const;

  // One entry a map, names unique, every picture named and present.
  void Validate() const;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, listMapArt);
  }
};

}  // namespace quillbox

namespace engine {
template <>
struct AssetLoader<quillbox::DataMapArt> {
  static std::shared_ptr<quillbox::DataMapArt> Load(const std::string& name, const std::string& path);
};
}  // namespace engine
