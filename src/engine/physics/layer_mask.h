#pragma once
// A set of physics layers, as queries and components take it. Authored either as a number or
// as a list of layer names: "whatIsGround": ["Ground"].

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/core/layers.h"
#include "engine/serialization/fields.h"

namespace engine {

struct LayerMask {
  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::uint32_t bits) : value(bits) {}    // NOLINT: masks read as plain bits
  constexpr operator std::uint32_t() const { return value; }  // NOLINT

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < Layers::kCount && ((value >> layer) & 1u) != 0;
  }
  static LayerMask Named(std::initializer_list<std::string_view> names) { return {Layers::GetMask(names)}; }
  static constexpr LayerMask Everything() { return {~0u}; }
};

template <>
struct FieldCodec<LayerMask> {
  static void Read(const Json& j, LayerMask& v, ReadContext& ctx);
  static Json Write(const LayerMask& v, WriteContext&) { return v.value; }
};

}  // namespace engine
