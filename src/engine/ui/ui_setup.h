#pragma once
// Puts canvases, buttons and the debug interface into a World and their component types into the registry.

namespace engine {

class ComponentRegistry;
class World;
class WindowSystem;

void RegisterUiComponents(ComponentRegistry& registry);
void InstallUiSystem(World& world, WindowSystem* window);

}  // namespace engine
