/*
 * Keeps one table of names for the whole process, indexed by layer number, which the lookups
 * search and SetNames replaces as a whole.
 */
#include "engine/core/layers.h"

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
  // layer 3 by default.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return Names()[static_cast<size_t>(layer)];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (auto n : names) {
    const int l = NameToLayer(n);
    // Unknown names add no bit. By default "Water" and "UI" give bits 4 and 5, a mask of 48.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

void Layers::SetNames(const std::array<std::string, kCount>& names) { Names() = names; }
const std::array<std::string, Layers::kCount>& Layers::names() { return Names(); }

}  // namespace engine
