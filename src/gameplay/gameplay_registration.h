#pragma once

#include "engine/core/component_registry.h"
#include "gameplay/scene_managers.h"

namespace quillbox {

// The gameplay components that scene and template files can name.
void RegisterGameplayComponents(engine::ComponentRegistry& registry);

}  // namespace quillbox
