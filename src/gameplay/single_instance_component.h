#pragma once
// The single-instance base lives in the engine so that data/ and audio/ can use it without
// reaching up into gameplay/; the game names it from here.

#include "engine/core/single_instance_component.h"

namespace quillbox {
using engine::SingleInstanceComponent;
}  // namespace quillbox
