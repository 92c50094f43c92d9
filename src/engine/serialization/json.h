#pragma once
// The one JSON type of the code base: ordered, so records are written in declaration order.

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
