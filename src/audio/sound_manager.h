#pragma once
// Plays the game's sound effects by SoundEffectId and keeps a background-music channel with a
// fade-in. One instance serves the whole game: the first scene that holds it keeps its object
// across scene loads, and a copy a later scene brings removes itself.
//
// Effects play only while the preference "sound_on" holds 1, music only while "music_on" does
// (a missing key reads as 0). Effects play at their own volume times the player's effects volume,
// music at the player's music volume (both from GameSettings).

#include <cstdint>
#include <vector>

#include "audio/sound_effect_id.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance_component.h"
#include "engine/platform/resources.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class SoundManager : public engine::SingleInstanceComponent<SoundManager> {
  QB_COMPONENT(SoundManager, engine::SingleInstanceComponent<SoundManager>)

 public:
  static constexpr const char* SOUND_ON_KEY = "sound_on";
  static constexpr const char* MUSIC_ON_KEY = "music_on";

  // The clip of each SoundEffectId, by its number: all 19, in the order of the enumeration, then
  // the music loops (kMusicMap1 ...).
  std::vector<engine::Asset<engine::AudioClip>> ListSoundData;
  // The play object of the current background music.
  engine::Ref<engine::GameObject> saveSoundBg;
  engine::Ref<engine::GameObject> saveSoundJackpot;  // not used yet
  // Seconds the music fade-in takes.
  float delay = 2.0f;

  // Alternation states of the jump and the dog sounds, shared by everyone.
  static inline bool isPlayJump1 = false;
  static inline bool isPlayDog1 = false;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, ListSoundData);
    QB_FIELD(v, delay);
  }

  // The play object, or null when sound is off (or the list has no clip for the id, which is
  // logged as an error of the scene set-up).
  engine::GameObject* PlaySoundWithId(SoundEffectId id, float vol, bool isLoop);

  // Through the instance; nothing when there is none.
  static void PlayButtonGenaralOk();
  // Jump1, Jump2, Jump1, ... at 0.7.
  static void PlaySoundJump();
  // Dog1, Dog2, Dog1, ... at 0.5.
  static void PlaySoundDog();
  // One of the five firework bursts at random, at 0.6.
  static void PlaySoundFireWork();

  void StopAudioObject(engine::GameObject* obj);

  // A cue the player must not miss (the boss's warning): played as PlaySoundWithId plays it, with
  // the music lowered to MUSIC_UNDER_CUE while it sounds and brought back after.
  engine::GameObject* PlayCueOverMusic(SoundEffectId id, float vol);
  static constexpr float MUSIC_UNDER_CUE = 0.35f;

  // Music. The same music asked for again keeps playing; another one replaces it (also when
  // music is off, which then leaves none).
  void PlayMusicBackgroundId(SoundEffectId id, bool isLoop);
  // Starts the music if there is none, else pauses or resumes it after "music_on".
  void PauseMusicBackground(SoundEffectId id, bool isLoop);
  void ChangeVolumeMusicBackground(float volume);
  // The music's volume set again from the player's music volume, at once.
  void ApplyMusicVolume();
  // Master volume to 0 now, back to 1 over `delay` seconds.
  void FadeIn();
  // The music last asked for, played or not (the sound switch resumes it).
  bool HasRequestedMusic() const { return hasRequestedMusic_; }
  SoundEffectId RequestedMusic() const { return requestedMusic_; }

  static bool SoundOn();
  static bool MusicOn();

 protected:
  void Start() override;

 private:
  engine::Routine IeFadeIn();
  engine::Routine IeDuckMusic(float seconds);

  bool hasRequestedMusic_ = false;
  SoundEffectId requestedMusic_ = SoundEffectId::blade;
};

}  // namespace quillbox
