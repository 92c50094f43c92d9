#include "engine/component_registry.h"
#include "engine/engine_setup.h"
#include "engine/world.h"

namespace engine {

// Filled in as the physics facility lands.
void RegisterPhysicsComponents(ComponentRegistry& registry) { (void)registry; }

void InstallPhysicsSystem(World& world) {
  (void)world;
}

}  // namespace engine
