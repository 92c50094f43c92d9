#include "engine/tween/tween_setup.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

namespace engine {

// Tweens are started from code; there is no component to author.
void RegisterTweenComponents(ComponentRegistry& registry) { (void)registry; }

void InstallTweenSystem(World& world) { world.AddSystem(std::make_unique<TweenSystem>(), {FramePhase::Tweens}); }

}  // namespace engine
