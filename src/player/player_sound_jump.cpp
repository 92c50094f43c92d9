/*
 * Both jumps play the same sound but keep separate flags, so the first does not silence the
 * second.
 */
#include "player/player_sound_jump.h"

#include "audio/sound_manager.h"

namespace quillbox {

void PlayerSoundJump::PlayJump1() {
  if (isPlayJump1) return;
  SoundManager::PlaySoundJump();
  isPlayJump1 = true;
}

void PlayerSoundJump::PlayJump2() {
  if (isPlayJump2) return;
  SoundManager::PlaySoundJump();
  isPlayJump2 = true;
}

}  // namespace quillbox
