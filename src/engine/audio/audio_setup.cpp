#include "engine/component_registry.h"
#include "engine/engine_setup.h"
#include "engine/world.h"

namespace engine {

// Filled in as the audio facility lands.
void RegisterAudioComponents(ComponentRegistry& registry) { (void)registry; }

void InstallAudioSystem(World& world, bool withDevice) {
  (void)world;
  (void)withDevice;
}

}  // namespace engine
