/*
 * Declares the one call that registers the editor's component types.
 */
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace quillbox {

void RegisterEditorComponents(engine::ComponentRegistry& registry);

}  // namespace quillbox
