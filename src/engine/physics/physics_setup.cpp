/*
 * Makes the physics component types known to a registry and gives a World its PhysicsSystem, which
 * runs in two phases: FixedStep steps Box2D, and AfterFixed delivers the contacts collected
 * meanwhile.
 */
#include "engine/physics/physics_setup.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  // The layer names come from the project file; scene files name layers, so read it first.
  PhysicsSettings::Project();
  registry.Register<Rigidbody2D>();
  registry.Register<BoxCollider2D>();
  registry.Register<CircleCollider2D>();
  registry.Register<CapsuleCollider2D>();
  registry.Register<PolygonCollider2D>();
}

void InstallPhysicsSystem(World& world) {
  // A Rigidbody2D looks the system up in its OnEnable, so one enabled before this call gets no
  // body there.
  world.AddSystem(std::make_unique<PhysicsSystem>(PhysicsSettings::Project()),
                  {FramePhase::FixedStep, FramePhase::AfterFixed});
}

}  // namespace engine
