#pragma once
// The sounds of the run's events that have no component of their own to play them: pick-ups,
// a life lost, the revive countdown's seconds and a lost game. Quick pick-ups of one kind climb
// a scale, a step a pick-up, so a row of stars sounds like the reward it is; a pause between
// them starts the scale again.

#include "audio/sound_effect_id.h"

namespace quillbox {

enum class PickUpKind { Star, Heart, Energy };

class EventSounds {
 public:
  // Longest gap between two pick-ups of a kind that still climbs the scale, seconds.
  static constexpr float STREAK_GAP = 0.8f;
  static constexpr float PICK_UP_VOLUME = 0.6f;
  static constexpr float LIFE_LOST_VOLUME = 0.8f;
  static constexpr float COUNTDOWN_VOLUME = 0.7f;
  static constexpr float GAME_LOST_VOLUME = 0.9f;

  // Plays an event's clip through the sound manager and writes it to the trace (`sound`, clip);
  // nothing when there is no sound manager or sound is off.
  static void Play(SoundEffectId id, float volume);

  // As Play, each with its own clip and volume. A pick-up climbs its
  // streak even when nothing sounds, so switching sound on mid-streak plays the right step.
  static void PlayPickUp(PickUpKind kind);
  static void PlayLifeLost();
  static void PlayCountdownSecond();
  static void PlayGameLost();

  // The clip of a pick-up of `kind` at `now` (seconds, real time), moving its streak on.
  static SoundEffectId NextPickUp(PickUpKind kind, float now);
  // Every streak back to its first step.
  static void ResetStreaks();
};

}  // namespace quillbox
