#pragma once
// Text from files, paths and the command line may hold any bytes; what is logged or traced
// must be valid UTF-8, or the JSON writer of the trace refuses it.

#include <string>
#include <string_view>

namespace engine {

// The text with each ill-formed UTF-8 sequence replaced by U+FFFD; valid text comes back as it is.
std::string ValidUtf8(std::string_view text);

}  // namespace engine
