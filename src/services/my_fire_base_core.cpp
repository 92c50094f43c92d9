#include "services/my_fire_base_core.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/platform/trace.h"

namespace quillbox {

void MyFireBaseCore::LogEvent(std::string_view text) {
  engine::Debug::Log("Analytics event: " + std::string(text));
  engine::Trace::Emit("analytics", {{"name", std::string(text)}});
}

}  // namespace quillbox
