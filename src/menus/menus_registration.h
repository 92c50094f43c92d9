#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quillbox {

// The start scene and its menus.
void RegisterMenusComponents(engine::ComponentRegistry& registry);

}  // namespace quillbox
