#include "engine/audio/audio_setup.h"

#include "engine/animation/animated_properties.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/haptics.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>();
  registry.Register<AudioListener>();
  // Fade clips animate a source's volume.
  AnimatedProperties::RegisterFloat<AudioSource>("volume", [](AudioSource& s, float v) { s.volume = v; });
}

void InstallAudioSystem(World& world, bool withDevice) {
  world.AddSystem(std::make_unique<AudioSystem>(withDevice), {FramePhase::EndOfFrame});
  // Vibration goes with sound: a device of its own only where sound has one.
  InstallHaptics(world, withDevice);
}

}  // namespace engine
