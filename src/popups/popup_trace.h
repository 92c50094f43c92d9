#pragma once
// The trace line of a popup opening or closing: {"event":"popup","name",..,"state":"open"|"close"}
// and, on closing, the result it reported.

#include <string_view>

#include "engine/platform/trace.h"

namespace quillbox {

inline void TracePopupOpen(std::string_view name) { engine::Trace::Emit("popup", {{"name", name}, {"state", "open"}}); }

inline void TracePopupClose(std::string_view name, const engine::Json& result) {
  engine::Trace::Emit("popup", {{"name", name}, {"state", "close"}, {"result", result}});
}

}  // namespace quillbox
