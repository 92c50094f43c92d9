/*
 * Declares the registration function; its reference parameter needs only a forward declaration.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quillbox {
void RegisterServicesComponents(engine::ComponentRegistry& registry);
}
