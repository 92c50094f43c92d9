#pragma once

#include "engine/serialization/component_registry.h"
#include "gameplay/scene_managers.h"

namespace quillbox {

// The gameplay components that scene and template files can name.
void RegisterGameplayComponents(engine::ComponentRegistry& registry);

}  // namespace quillbox
