#include "bosses/boss_sounds.h"

#include "audio/sound_manager.h"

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
  }
  return {SoundEffectId::blade, 0.0f};
}

}  // namespace

void PlayBossSound(BossSound sound) {
  const SoundOf s = Lookup(sound);
  if (SoundManager* manager = SoundManager::Instance()) manager->PlaySoundWithId(s.clip, s.volume, false);
}

}  // namespace quillbox
