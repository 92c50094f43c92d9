/*
 * Registers the boss fight's classes with three engine registries: components, state behaviours
 * and animation events.
 */
#include "bosses/bosses_registration.h"

#include "bosses/boss1_bullet_collision.h"
#include "bosses/boss1_controller.h"
#include "bosses/boss1_state_machine_animation.h"
#include "bosses/create_boss.h"
#include "bosses/load_data_boss.h"
#include "bosses/player_attacks.h"
#include "bosses/random_range_player_attack.h"
#include "bosses/wapons_collision.h"
#include "engine/animation/animation_events.h"
#include "engine/animation/state_behaviour_registry.h"

namespace quillbox {

void RegisterBossesComponents(engine::ComponentRegistry& registry) {
  registry.Register<CreateBoss>();
  registry.Register<Boss1Controller>();
  registry.Register<LoadDataBoss>();
  registry.Register<Boss1BulletCollision>();
  registry.Register<PlayerAttacks>();
  registry.Register<WaponsCollision>();
  registry.Register<RandomRangePlayerAttack>();
  engine::StateBehaviourRegistry::Register<Boss1StateMachineAnimation>();
  // The string is the event name that attack animations use to reach StartFire, so renaming it
  // here means changing the animations too; without this entry no release would arrive from them.
  engine::AnimationEvents::Register<Boss1Controller>("StartFire", &Boss1Controller::StartFire);
}

}  // namespace quillbox
