#pragma once

#include "engine/core/component_registry.h"

namespace quillbox {

// The character's components (and the dog's) that scene and template files can name, and the
// animation events their clips call.
void RegisterPlayerComponents(engine::ComponentRegistry& registry);

}  // namespace quillbox
