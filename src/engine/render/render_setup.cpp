#include "engine/component_registry.h"
#include "engine/engine_setup.h"
#include "engine/world.h"

namespace engine {

// Filled in as the render facility lands.
void RegisterRenderComponents(ComponentRegistry& registry) { (void)registry; }

void InstallRenderSystem(World& world, WindowSystem* window) {
  (void)world;
  (void)window;
}

}  // namespace engine
