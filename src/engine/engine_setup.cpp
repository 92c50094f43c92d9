#include "engine/engine_setup.h"

#include "engine/component_registry.h"
#include "engine/world.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterPhysicsComponents(registry);
  RegisterTweenComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterRenderComponents(registry);
  RegisterUiComponents(registry);
  RegisterAudioComponents(registry);
}

void InstallEngineSystems(World& world, const EngineSetup& setup) {
  InstallPhysicsSystem(world);
  InstallTweenSystem(world);
  InstallAnimationSystem(world);
  InstallRenderSystem(world, setup.window);
  InstallUiSystem(world, setup.window);
  InstallAudioSystem(world, setup.window != nullptr);
}

}  // namespace engine
