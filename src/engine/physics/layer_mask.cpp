#include "engine/physics/layer_mask.h"

namespace engine {

void FieldCodec<LayerMask>::Read(const Json& j, LayerMask& v, ReadContext& ctx) {
  if (j.is_number_integer()) {
    v.value = static_cast<std::uint32_t>(j.get<std::int64_t>());
    return;
  }
  if (!j.is_array()) ctx.Fail("expected a layer mask: a number or a list of layer names");
  std::uint32_t bits = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.Push("[" + std::to_string(i) + "]");
    const int layer = j[i].is_string() ? Layers::NameToLayer(j[i].get<std::string>()) : -1;
    if (layer < 0) ctx.Fail("expected the name of a layer");
    bits |= 1u << layer;
    ctx.Pop();
  }
  v.value = bits;
}

}  // namespace engine
