#pragma once
// Puts animators and clip players into a World and their component types into the registry.

namespace engine {

class ComponentRegistry;
class World;

void RegisterAnimationComponents(ComponentRegistry& registry);
void InstallAnimationSystem(World& world);

}  // namespace engine
