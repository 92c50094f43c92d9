#pragma once
// Puts Box2D bodies and colliders into a World and their component types into the registry.

namespace engine {

class ComponentRegistry;
class World;

void RegisterPhysicsComponents(ComponentRegistry& registry);
void InstallPhysicsSystem(World& world);

}  // namespace engine
