#pragma once
// The sounds of a boss fight. They reuse the game's effect clips: a fight has no clips of its own.

namespace quillbox {

enum class BossSound {
  Throw,      // the character's weapon leaves its hand
  Hit,        // the weapon strikes the boss
  Burst,      // a bullet bursts on the ground
  Death,      // the boss's health has run out
  Explosion,  // a last boss blows apart
};

// Through the sound manager; nothing when there is none or sound is off.
void PlayBossSound(BossSound sound);

}  // namespace quillbox
