#pragma once
// Puts the engine's facilities into a World and its component types into the registry. The
// program and the headless test harness both go through here, so tests run what players run.

namespace engine {

class ComponentRegistry;
class World;
class WindowSystem;

struct EngineSetup {
  // Null when headless: nothing is drawn and no audio device is opened.
  WindowSystem* window = nullptr;
};

void RegisterEngineComponents(ComponentRegistry& registry);
void InstallEngineSystems(World& world, const EngineSetup& setup);

}  // namespace engine
