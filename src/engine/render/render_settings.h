#pragma once
// Project-wide drawing settings from assets/project/render.json:
//   { "sortingLayers": ["Background", "Default", ...],   drawn first to last
//     "referenceOrthographicSize": 5,                    the camera size art is rasterised for
//     "clearColor": "#181425" }                          behind everything when no camera draws

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/serialization/fields.h"

namespace engine {

class RenderSettings {
 public:
  static const std::vector<std::string>& sortingLayers();
  // Position of the layer in the drawing order; -1 when the project has no such layer.
  static int SortingLayerIndex(std::string_view name);
  static float referenceOrthographicSize();
  static Color clearColor();
  // Reads the project file again (tests that change the data folder).
  static void Reload();
};

// A renderer's sorting layer, by name. Content naming a layer the project does not have fails
// when it loads, naming the file and field.
class SortingLayer {
 public:
  SortingLayer() = default;
  // False (and nothing changes) when the project has no such layer.
  bool Set(std::string_view name);
  const std::string& name() const { return name_; }
  int index() const;

 private:
  std::string name_ = "Default";
};

template <>
struct FieldCodec<SortingLayer> {
  static void Read(const Json& j, SortingLayer& v, ReadContext& ctx);
  static Json Write(const SortingLayer& v, WriteContext&) { return v.name(); }
};

}  // namespace engine
