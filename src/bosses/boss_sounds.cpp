/*
 * Gives each sound of a boss fight a clip and a volume and plays it. ReleaseSoundOf reduces an
 * attack state to a BossSound or to nothing, and PlayBossSound takes a BossSound through Lookup to
 * EventSounds, so clips and volumes are chosen in one place.
 */
#include "bosses/boss_sounds.h"

#include "audio/event_sounds.h"

namespace quillbox {

namespace {

struct SoundOf {
  SoundEffectId clip;
  float volume;
};

constexpr SoundOf Lookup(BossSound sound) {
  switch (sound) {
    case BossSound::Throw:
      return {SoundEffectId::blade, 0.7f};
    case BossSound::Hit:
      return {SoundEffectId::IsLand, 1.0f};
    case BossSound::Burst:
      return {SoundEffectId::Run_foot_Step, 0.5f};
    case BossSound::Death:
      return {SoundEffectId::firework, 0.8f};
    case BossSound::Explosion:
      return {SoundEffectId::firework5, 0.8f};
    case BossSound::Shot:
      return {SoundEffectId::BossShot, 0.6f};
    case BossSound::Lunge:
      return {SoundEffectId::BossLunge, 0.7f};
    case BossSound::Mace:
      return {SoundEffectId::BossMace, 0.7f};
  }
  // Reached only by a value outside the enumerators; volume 0 keeps it silent.
  return {SoundEffectId::blade, 0.0f};
}

}  // namespace

std::optional<BossSound> ReleaseSoundOf(TypeAnimatorBoss attack) {
  switch (attack) {
    case TypeAnimatorBoss::FireLeft:
    case TypeAnimatorBoss::FireRight:
    case TypeAnimatorBoss::FireBoth:
    case TypeAnimatorBoss::FireSpecial:
    case TypeAnimatorBoss::FireMultiFollowBullet:
    case TypeAnimatorBoss::High_Level_4_Bullet:
    case TypeAnimatorBoss::High_Level_3_Bullet:
    case TypeAnimatorBoss::High_Level_2_Big_Bullet:
      return BossSound::Shot;
    case TypeAnimatorBoss::CollapeAndDrop:
      return BossSound::Lunge;
    case TypeAnimatorBoss::ThrowMace:
      return BossSound::Mace;
    // Intro, death and reset states end here, and so does any attack not listed above: a new one
    // stays silent until it gets a case.
    default:
      return std::nullopt;
  }
}

void PlayBossSound(BossSound sound) {
  const SoundOf s = Lookup(sound);
  EventSounds::Play(s.clip, s.volume);
}

}  // namespace quillbox
