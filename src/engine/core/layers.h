#pragma once
// The 32 named layers of the project, read from assets/project/physics.json.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  // -1 when no layer has this name.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  // Mask of the named layers, for queries.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void SetNames(const std::array<std::string, kCount>& names);
  static const std::array<std::string, kCount>& names();
};

}  // namespace engine
