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

// One pair per facility, each defined in its own folder.
void RegisterPhysicsComponents(ComponentRegistry& registry);
void InstallPhysicsSystem(World& world);
void RegisterTweenComponents(ComponentRegistry& registry);
void InstallTweenSystem(World& world);
void RegisterAnimationComponents(ComponentRegistry& registry);
void InstallAnimationSystem(World& world);
void RegisterRenderComponents(ComponentRegistry& registry);
void InstallRenderSystem(World& world, WindowSystem* window);
void RegisterUiComponents(ComponentRegistry& registry);
void InstallUiSystem(World& world, WindowSystem* window);
void RegisterAudioComponents(ComponentRegistry& registry);
void InstallAudioSystem(World& world, bool withDevice);

}  // namespace engine
