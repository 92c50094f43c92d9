/*
 * Reads a layer mask from JSON, either as a whole number holding the bits or as a list of layer
 * names combined into bits.
 */
#include "engine/physics/layer_mask.h"

#include <limits>

namespace engine {

void FieldCodec<LayerMask>::Read(const Json& j, LayerMask& v, ReadContext& ctx) {
  if (j.is_number_integer()) {
    // The 32 bits, written either way: -1 is every layer, as is 4294967295.
    std::int64_t bits = 0;
    FieldCodec<std::int64_t>::Read(j, bits, ctx);
    // Reading into 64 bits first lets both the signed and the unsigned spelling be checked before
    // the cast narrows them.
    if (bits < std::numeric_limits<std::int32_t>::min() || bits > std::numeric_limits<std::uint32_t>::max())
      ctx.Fail(std::to_string(bits) + " is not a 32-bit layer mask");
    v.value = static_cast<std::uint32_t>(bits);
    return;
  }
  if (!j.is_array()) ctx.Fail("expected a layer mask: a number or a list of layer names");
  std::uint32_t bits = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.PushIndex(i);
    const int layer = j[i].is_string() ? Layers::NameToLayer(j[i].get<std::string>()) : -1;
    if (layer < 0) ctx.Fail("expected the name of a layer");
    // Layers 3 and 5 give 8 | 32 = 40. A repeated name changes nothing, and an empty list gives 0.
    bits |= 1u << layer;
    ctx.Pop();
  }
  v.value = bits;
}

}  // namespace engine
