/*
 * Declares the popups' registration function, needing ComponentRegistry only by name.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quillbox {
void RegisterPopupsComponents(engine::ComponentRegistry& registry);
}
