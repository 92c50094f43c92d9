/*
 * Hands the effect component types to the caller's registry, one call per type. A new effect needs
 * its own include and Register line here before a scene or template file can name it.
 */
#include "effects/effects_registration.h"

#include "effects/move_to_use_lerp.h"
#include "effects/pop_on_change.h"
#include "effects/random_color.h"
#include "effects/random_effect_star.h"
#include "effects/rotate.h"
#include "effects/rotation_component.h"
#include "effects/shake_one_object.h"
#include "effects/stop_effect_after_time.h"

namespace quillbox {

void RegisterEffectsComponents(engine::ComponentRegistry& registry) {
  registry.Register<ShakeOneObject>();
  registry.Register<PopOnChange>();
  registry.Register<RandomEffectStar>();
  registry.Register<MoveToUseLerp>();
  registry.Register<StopEffectAfterTime>();
  registry.Register<Rotate>();
  registry.Register<RandomColor>();
  registry.Register<RotationComponent>();
}

}  // namespace quillbox
