// An animation clip as the game loads it (AssetLoader<AnimationClip>: tracks of animated
// properties and events): any file is loaded or refused with a FieldError naming it, never a
// crash; a loaded clip keeps what the players rely on (a length above 0, key times that never
// go down, events in time order) and can be sampled anywhere.

#include <cmath>

#include "engine/animation/animation_clip.h"
#include "fuzz_support.h"

QB_FUZZ_SET_UP_GAME

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string path = fuzzing::WriteScratchFile("clip.json", fuzzing::AsText(data, size));
  std::shared_ptr<engine::AnimationClip> clip;
  try {
    clip = engine::AssetLoader<engine::AnimationClip>::Load("anim/clips/fuzzed", path);
  } catch (const engine::FieldError&) {
    return 0;
  }
  if (!clip) fuzzing::Fail("a clip file that is there was not found");
  if (!(clip->length > 0)) fuzzing::Fail("a clip loaded with a length that is not above 0");
  for (size_t i = 1; i < clip->events.size(); ++i)
    if (clip->events[i].time < clip->events[i - 1].time) fuzzing::Fail("a clip loaded with events out of order");
  for (const auto& track : clip->tracks) {
    if (track.times.empty()) fuzzing::Fail("a clip loaded with a track without keys");
    for (size_t i = 1; i < track.times.size(); ++i)
      if (track.times[i] < track.times[i - 1]) fuzzing::Fail("a clip loaded with key times going down");
    for (const double playhead : {0.0, 0.5 * clip->length, 1.0 * clip->length, 3.7 * clip->length, -1.0}) {
      const float t = clip->ClipTime(playhead);
      if (!track.sprites.empty())
        (void)track.sprites[track.KeyAt(t)];
      else
        (void)track.NumbersAt(t);
    }
  }
  return 0;
}
