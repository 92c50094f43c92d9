/*
 * Adds the sound components and the animation state behaviour to their registries: the components
 * through the registry passed in, the behaviour through a static call that needs none.
 */
#include "audio/audio_registration.h"

#include "audio/animation_sound.h"
#include "audio/play_sound_button.h"
#include "audio/sound_manager.h"
#include "audio/sound_toggle_button.h"
#include "engine/animation/state_behaviour_registry.h"

namespace quillbox {

void RegisterAudioGameComponents(engine::ComponentRegistry& registry) {
  registry.Register<SoundManager>();
  registry.Register<PlaySoundButton>();
  registry.Register<SoundToggleButton>();
  engine::StateBehaviourRegistry::Register<AnimationSound>();
}

}  // namespace quillbox
