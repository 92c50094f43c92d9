#pragma once
// The trace lines of the start scene's menus: {"event":"menu","name":..,"state":"open"|"close"}.

#include <string_view>

#include "engine/platform/trace.h"

namespace quillbox {

inline void TraceMenu(std::string_view name, bool open) {
  engine::Trace::Emit("menu", {{"name", name}, {"state", open ? "open" : "close"}});
}

}  // namespace quillbox
