/*
 * One call fills two tables: component types go into the registry passed in, while animation event
 * names are bound to member functions through engine::AnimationEvents, which takes no registry.
 */
#include "player/player_registration.h"

#include "engine/animation/animation_events.h"
#include "player/check_reach_destination.h"
#include "player/common_on_screen_control.h"
#include "player/control_manager.h"
#include "player/dog_random_roar.h"
#include "player/item_support_through.h"
#include "player/player_change_layer_mask.h"
#include "player/player_controller.h"
#include "player/player_load_data.h"
#include "player/player_move_controls.h"
#include "player/player_sound_jump.h"

namespace quillbox {

// A further component of this group needs its own line here before scene and template files can
// name it.
void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
  registry.Register<PlayerController>();
  registry.Register<ControlManager>();
  registry.Register<PlayerMoveControls>();
  registry.Register<CommonOnScreenControl>();
  registry.Register<PlayerChangeLayerMask>();
  registry.Register<CheckReachDestination>();
  registry.Register<PlayerLoadData>();
  registry.Register<PlayerSoundJump>();
  registry.Register<ItemSupportThrough>();
  registry.Register<DogRandomRoar>();

  // The string is what a clip's event must carry, so renaming the method leaves it alone, while
  // changing the string cuts off the clips that use it.
  engine::AnimationEvents::Register<DogRandomRoar>("DogRoar", &DogRandomRoar::DogRoar);
  engine::AnimationEvents::Register<PlayerSoundJump>("PlaySoundRun", &PlayerSoundJump::PlaySoundRun);
  engine::AnimationEvents::Register<PlayerSoundJump>("PlaySoundRun2", &PlayerSoundJump::PlaySoundRun2);
}

}  // namespace quillbox
