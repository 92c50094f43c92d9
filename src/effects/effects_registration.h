#pragma once

#include "engine/core/component_registry.h"

namespace quillbox {

// The presentation components that scene and template files can name.
void RegisterEffectsComponents(engine::ComponentRegistry& registry);

}  // namespace quillbox
