/*
 * Turns the project's JSON file into PhysicsSettings and publishes its layer names. Parse starts
 * from defaults and overwrites what the file mentions, in a fixed order: names first, because the
 * later sections look layers up by name, then ignored pairs, then the collideOnlyWith lists, which
 * have the last word. Push and Pop on the ReadContext are kept in pairs, so a failure can point at
 * the entry being read. Project does the loading on its first call and returns the same object
 * from then on.
 */
#include "engine/physics/physics_settings.h"

#include <optional>

#include "engine/base/log.h"
#include "engine/platform/resources.h"
#include "engine/serialization/fields.h"

namespace engine {

// Both rows are written to keep the matrix symmetric: clearing 8 and 11 drops bit 11 of row 8 and
// bit 8 of row 11.
void LayerCollisionMatrix::SetCollides(int a, int b, bool collide) {
  const size_t ia = Index(a), ib = Index(b);
  if (collide) {
    rows_[ia] |= 1u << ib;
    rows_[ib] |= 1u << ia;
  } else {
    rows_[ia] &= ~(1u << ib);
    rows_[ib] &= ~(1u << ia);
  }
}

namespace {

// The first match wins. An empty name matches nothing, so unused slots cannot be picked.
int LayerNamed(const std::array<std::string, Layers::kCount>& names, const Json& j, ReadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a layer name");
  const std::string name = j.get<std::string>();
  for (int i = 0; i < Layers::kCount; ++i)
    if (!name.empty() && names[static_cast<size_t>(i)] == name) return i;
  ctx.Fail("no layer named '" + name + "'");
}

}  // namespace

PhysicsSettings PhysicsSettings::Parse(const Json& json, const std::string& source) {
  PhysicsSettings s;
  s.layerNames = Layers::names();
  ReadContext ctx(source);
  if (!json.is_object()) ctx.Fail("expected an object");

  if (auto it = json.find("layers"); it != json.end()) {
    ctx.Push("layers");
    if (!it->is_array() || it->size() > static_cast<size_t>(Layers::kCount))
      ctx.Fail("expected a list of at most 32 names");
    // A given list replaces all the names: three entries leave the other 29 empty.
    s.layerNames.fill({});
    for (size_t i = 0; i < it->size(); ++i) {
      ctx.PushIndex(i);
      FieldCodec<std::string>::Read((*it)[i], s.layerNames[i], ctx);
      ctx.Pop();
    }
    ctx.Pop();
  }
  if (auto it = json.find("gravity"); it != json.end()) {
    ctx.Push("gravity");
    FieldCodec<Vector2>::Read(*it, s.gravity, ctx);
    ctx.Pop();
  }
  if (auto it = json.find("ignore"); it != json.end()) {
    ctx.Push("ignore");
    if (!it->is_array()) ctx.Fail("expected a list of layer pairs");
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& pair = (*it)[i];
      ctx.PushIndex(i);
      if (!pair.is_array() || pair.size() != 2) ctx.Fail("expected a pair of layer names");
      ctx.Push("[0]");
      const int a = LayerNamed(s.layerNames, pair[0], ctx);
      ctx.Pop();
      ctx.Push("[1]");
      const int b = LayerNamed(s.layerNames, pair[1], ctx);
      ctx.Pop();
      s.matrix.SetCollides(a, b, false);
      ctx.Pop();
    }
    ctx.Pop();
  }
  if (auto it = json.find("collideOnlyWith"); it != json.end()) {
    ctx.Push("collideOnlyWith");
    if (!it->is_object()) ctx.Fail("expected an object of layer name lists");
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
      ctx.Push(entry.key());
      const int layer = LayerNamed(s.layerNames, Json(entry.key()), ctx);
      if (!entry->is_array()) ctx.Fail("expected a list of layer names");
      // Wipes the layer's pairs, the one with itself included, before adding the listed ones. A
      // listed pair collides even if ignored above, and a later entry can clear a pair an earlier
      // one set.
      for (int other = 0; other < Layers::kCount; ++other) s.matrix.SetCollides(layer, other, false);
      for (size_t i = 0; i < entry->size(); ++i) {
        ctx.PushIndex(i);
        s.matrix.SetCollides(layer, LayerNamed(s.layerNames, (*entry)[i], ctx), true);
        ctx.Pop();
      }
      ctx.Pop();
    }
    ctx.Pop();
  }
  return s;
}

const PhysicsSettings& PhysicsSettings::Project() {
  static const PhysicsSettings settings = [] {
    const std::string name = "project/physics.json";
    const std::optional<std::string> text = Resources::LoadText(name);
    if (!text) {
      Debug::LogError("Physics settings '" + Resources::PathOf(name) + "' are missing; every layer collides");
      PhysicsSettings defaults;
      defaults.layerNames = Layers::names();
      return defaults;
    }
    PhysicsSettings parsed = ReadOutsideText(name, [&] { return Parse(ParseJson(*text, name), name); });
    // Reached once parsing has finished, so Layers keeps its old names if that throws.
    Layers::SetNames(parsed.layerNames);
    return parsed;
  }();
  return settings;
}

}  // namespace engine
