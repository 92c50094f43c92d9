/*
 * Registers both animation components and adds the system that steps them. Install it before any
 * animator awakes, since Animator::Awake looks the system up only then.
 */
#include "engine/animation/animation_setup.h"

#include "engine/animation/animation.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
  registry.Register<Animator>();
  registry.Register<Animation>();
}

void InstallAnimationSystem(World& world) {
  world.AddSystem(std::make_unique<AnimationSystem>(), {FramePhase::Animation});
}

}  // namespace engine
