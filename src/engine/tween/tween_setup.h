#pragma once
// Puts tweens into a World and their component types into the registry.

namespace engine {

class ComponentRegistry;
class World;

void RegisterTweenComponents(ComponentRegistry& registry);
void InstallTweenSystem(World& world);

}  // namespace engine
