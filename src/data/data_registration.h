#pragma once

#include "engine/serialization/component_registry.h"

namespace quillbox {

// The data components that scene and template files can name.
void RegisterDataComponents(engine::ComponentRegistry& registry);

}  // namespace quillbox
