#pragma once
// Component types of level objects, for scene and template files.

#include "engine/core/component_registry.h"

namespace quillbox {

void RegisterLevelObjectsComponents(engine::ComponentRegistry& registry);

}  // namespace quillbox
