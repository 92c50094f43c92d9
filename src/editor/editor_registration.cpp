/*
 * Adds the editor's component types, from the level tool and its window to the play-test overlay
 * and the test components, to the registry the caller passes in.
 */
#include "editor/editor_registration.h"

#include "editor/level_editor_window.h"
#include "editor/play_test.h"
#include "editor/test_overlays.h"
#include "editor/tool_create_level.h"
#include "engine/core/component_registry.h"

namespace quillbox {

void RegisterEditorComponents(engine::ComponentRegistry& registry) {
  registry.Register<ToolCreateLevel>();
  registry.Register<LevelEditorWindow>();
  registry.Register<PlayTestOverlay>();
  registry.Register<TestOnEditor>();
  registry.Register<TestManager>();
  registry.Register<TestScene>();
}

}  // namespace quillbox
