#pragma once

#include "engine/core/component_registry.h"

namespace quillbox {

// The sound components that scene and template files can name, and the state behaviour that
// animation controllers can name.
void RegisterAudioGameComponents(engine::ComponentRegistry& registry);

}  // namespace quillbox
