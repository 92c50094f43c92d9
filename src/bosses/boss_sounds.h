#pragma once
// The sounds of a boss fight: the boss's attacks have clips of their own, the rest reuse the game's
// effect clips.

#include <optional>

#include "bosses/type_animator_boss.h"

namespace quillbox {

enum class BossSound {
  Throw,      // the character's weapon leaves its hand
  Hit,        // the weapon strikes the boss
  Burst,      // a bullet bursts on the ground
  Death,      // the boss's health has run out
  Explosion,  // a last boss blows apart
  Shot,       // the boss lets its bullets go
  Lunge,      // the boss throws itself at the character
  Mace,       // the boss throws its maces
};

// The sound of an attack's release, for the attacks the boss starts; none for any other state.
std::optional<BossSound> ReleaseSoundOf(TypeAnimatorBoss attack);

// Through the sound manager; nothing when there is none or sound is off.
void PlayBossSound(BossSound sound);

}  // namespace quillbox
