#include "engine/component_registry.h"
#include "engine/engine_setup.h"
#include "engine/world.h"

namespace engine {

// Filled in as the tween facility lands.
void RegisterTweenComponents(ComponentRegistry& registry) { (void)registry; }

void InstallTweenSystem(World& world) {
  (void)world;
}

}  // namespace engine
