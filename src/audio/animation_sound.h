#pragma once
// Marks an animation state with a sound effect. Entering or leaving the state plays nothing.

#include "audio/sound_effect_id.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class AnimationSound : public engine::StateMachineBehaviour {
  QB_STATE_BEHAVIOUR(AnimationSound, engine::StateMachineBehaviour)

 public:
  SoundEffectId soundId = SoundEffectId::blade;
  // Not authored: controller files hold no scene objects.
  engine::Ref<engine::GameObject> temp;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, soundId);
  }
};

}  // namespace quillbox
