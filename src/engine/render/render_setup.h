#pragma once
// Puts cameras, sprites and world text into a World and their component types into the registry.

namespace engine {

class ComponentRegistry;
class World;
class WindowSystem;

void RegisterRenderComponents(ComponentRegistry& registry);
void InstallRenderSystem(World& world, WindowSystem* window);

}  // namespace engine
