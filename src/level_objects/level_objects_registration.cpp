/*
 * Makes one Register call for each component type listed here, on the registry the caller passes
 * in. It keeps no state of its own, so the whole result is in that registry.
 */
#include "level_objects/level_objects_registration.h"

#include "level_objects/animator_position_component.h"
#include "level_objects/auto_fit_wall.h"
#include "level_objects/barrierr_chec_collision.h"
#include "level_objects/create_star_bonus.h"
#include "level_objects/item_base.h"
#include "level_objects/item_check_collider.h"
#include "level_objects/item_special_check_collider.h"
#include "level_objects/pickup_effect.h"

namespace quillbox {

void RegisterLevelObjectsComponents(engine::ComponentRegistry& registry) {
  // ItemBase is registered as a type of its own, beside the two item types derived from it.
  registry.Register<ItemBase>();
  registry.Register<ItemCheckCollider>();
  registry.Register<ItemSpecialCheckCollider>();
  registry.Register<BarrierrChecCollision>();
  registry.Register<AnimatorPositionComponent>();
  registry.Register<AutoFitWall>();
  registry.Register<CreateStarBonus>();
  registry.Register<PickupEffect>();
}

}  // namespace quillbox
