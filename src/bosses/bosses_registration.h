#pragma once

#include "engine/core/component_registry.h"

namespace quillbox {

// The boss fight's components, its state behaviour and the animation event that releases attacks.
void RegisterBossesComponents(engine::ComponentRegistry& registry);

}  // namespace quillbox
