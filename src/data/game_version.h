#pragma once
// The game's version text, stored in every new save. Keep it in step with the project version
// in the top CMakeLists.txt.

#include <string_view>

namespace quillbox {

inline constexpr std::string_view kGameVersion = "0.1.0";

}  // namespace quillbox
