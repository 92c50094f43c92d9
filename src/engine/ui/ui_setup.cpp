#include "engine/component_registry.h"
#include "engine/engine_setup.h"
#include "engine/world.h"

namespace engine {

// Filled in as the ui facility lands.
void RegisterUiComponents(ComponentRegistry& registry) { (void)registry; }

void InstallUiSystem(World& world, WindowSystem* window) {
  (void)world;
  (void)window;
}

}  // namespace engine
