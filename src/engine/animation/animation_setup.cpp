#include "engine/component_registry.h"
#include "engine/engine_setup.h"
#include "engine/world.h"

namespace engine {

// Filled in as the animation facility lands.
void RegisterAnimationComponents(ComponentRegistry& registry) { (void)registry; }

void InstallAnimationSystem(World& world) {
  (void)world;
}

}  // namespace engine
