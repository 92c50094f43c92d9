/*
 * Loads the project's drawing settings on first use and answers queries from that one shared copy.
 * A missing file or a field error gives the defaults, and the values are then adjusted so the rest
 * can rely on them. Reload assigns into the same object, so a reference from sortingLayers() stays
 * valid but shows the new layers.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/platform/resources.h"

namespace engine {

namespace {
struct Settings {
  std::vector<std::string> layers{"Default"};
  float referenceOrthographicSize = 5;
  Color clearColor{24 / 255.0f, 20 / 255.0f, 37 / 255.0f, 1};
};

Settings Load() {
  Settings s;
  const auto text = Resources::LoadText("project/render.json");
  if (!text) return s;
  try {
    s = ReadOutsideText("project/render.json", [&] {
      // Read into a separate object that replaces s only once the fields have been read without an
      // error.
      Settings read;
      const Json j = ParseJson(*text, "project/render.json");
      ReadContext ctx("project/render.json");
      JsonFieldReader r(j, ctx);
      r("sortingLayers", read.layers);
      r("referenceOrthographicSize", read.referenceOrthographicSize);
      r("clearColor", read.clearColor);
      return read;
    });
  } catch (const FieldError& e) {
    Debug::LogError(e.what());
    s = Settings{};
  }
  // A SortingLayer starts out as "Default", so that name must exist. When the project leaves it
  // out it goes last and is drawn over the others.
  if (std::find(s.layers.begin(), s.layers.end(), "Default") == s.layers.end()) s.layers.push_back("Default");
  // Written as a negated test so that NaN is replaced too, along with zero and negative sizes.
  if (!(s.referenceOrthographicSize > 0)) s.referenceOrthographicSize = 5;
  return s;
}

Settings& Current() {
  static Settings settings = Load();
  return settings;
}
}  // namespace

const std::vector<std::string>& RenderSettings::sortingLayers() { return Current().layers; }

int RenderSettings::SortingLayerIndex(std::string_view name) {
  const auto& layers = Current().layers;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

float RenderSettings::referenceOrthographicSize() { return Current().referenceOrthographicSize; }
Color RenderSettings::clearColor() { return Current().clearColor; }
void RenderSettings::Reload() { Current() = Load(); }

bool SortingLayer::Set(std::string_view name) {
  if (RenderSettings::SortingLayerIndex(name) < 0) return false;
  name_ = std::string(name);
  return true;
}

// A name can lose its layer after Reload(); the -1 then becomes 0, the first layer.
int SortingLayer::index() const { return std::max(0, RenderSettings::SortingLayerIndex(name_)); }

void FieldCodec<SortingLayer>::Read(const Json& j, SortingLayer& v, ReadContext& ctx) {
  std::string name;
  FieldCodec<std::string>::Read(j, name, ctx);
  // An empty name means the default layer, which Load() makes sure is there.
  if (name.empty()) name = "Default";
  if (!v.Set(name)) ctx.Fail("no sorting layer named '" + name + "' in project/render.json");
}

}  // namespace engine
