#pragma once
// Puts clips and sources (and vibration) into a World and their component types into the registry.

namespace engine {

class ComponentRegistry;
class World;

void RegisterAudioComponents(ComponentRegistry& registry);
void InstallAudioSystem(World& world, bool withDevice);

}  // namespace engine
