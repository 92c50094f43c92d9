/*
 * Fans two calls out to the engine's facilities: one fills a component registry, the other
 * installs the systems into a World and hooks body interpolation into drawing. A null window is
 * passed on as it is to rendering and UI, and becomes false for audio.
 */
#include "engine/engine_setup.h"

#include "engine/animation/animation_setup.h"
#include "engine/audio/audio_setup.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_setup.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/render_pose.h"
#include "engine/render/render_setup.h"
#include "engine/sdk/main_thread_queue.h"
#include "engine/tween/tween_setup.h"
#include "engine/ui/ui_setup.h"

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
  MainThreadQueue::Install(world);
  // Bodies that ask for it are drawn between their last two physics steps.
  RenderPose::SetSource([](const Transform& t) {
    const auto* body = t.gameObject().GetComponentInParent<Rigidbody2D>(true);
    if (!body || !body->interpolate()) return Vector2{};
    // The alpha is read from the current World at each call, not from the world being set up here.
    return body->InterpolationOffset(Physics2D::InterpolationAlpha());
  });
}

}  // namespace engine
