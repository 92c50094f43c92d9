#pragma once

#include "engine/core/component_registry.h"

namespace quillbox {

// The data components that scene and template files can name.
void RegisterDataComponents(engine::ComponentRegistry& registry);

}  // namespace quillbox
