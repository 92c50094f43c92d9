/*
 * Drives both sound preferences from one button and keeps its picture in step. Start fills in
 * missing keys before reading the state; a click then writes both keys, and the sound manager
 * reads them back to pause, resume or start the music.
 */
#include "audio/sound_toggle_button.h"

#include "audio/sound_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/callback.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"

namespace quillbox {

using engine::PlayerPrefs;

void SoundToggleButton::Start() {
  if (!PlayerPrefs::HasKey(SoundManager::SOUND_ON_KEY)) {
    PlayerPrefs::SetInt(SoundManager::SOUND_ON_KEY, 1);
    PlayerPrefs::Save();
  }
  // Music follows the one sound switch; a player who turned sound off before music existed
  // keeps silence.
  if (!PlayerPrefs::HasKey(SoundManager::MUSIC_ON_KEY)) {
    // Needs the sound key settled above: on a first run it reads 1 here, while a stored 0 gives 0.
    PlayerPrefs::SetInt(SoundManager::MUSIC_ON_KEY, SoundManager::SoundOn() ? 1 : 0);
    PlayerPrefs::Save();
  }
  isOn_ = SoundManager::SoundOn();
  if (!image) image = GetComponent<engine::Image>();
  ShowState();
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener(engine::Bind(this, &SoundToggleButton::ToggleSound));
}

void SoundToggleButton::ToggleSound() {
  isOn_ = !isOn_;
  engine::AudioListener::SetVolume(isOn_ ? 1.0f : 0.0f);
  PlayerPrefs::SetInt(SoundManager::SOUND_ON_KEY, isOn_ ? 1 : 0);
  PlayerPrefs::SetInt(SoundManager::MUSIC_ON_KEY, isOn_ ? 1 : 0);
  PlayerPrefs::Save();
  // Comes after the preferences, which it reads, and after the volume, since starting music sets
  // that to 0 for its fade-in.
  if (SoundManager* sound = SoundManager::Instance(); sound && sound->HasRequestedMusic())
    sound->PauseMusicBackground(sound->RequestedMusic(), true);
  ShowState();
}

void SoundToggleButton::ShowState() {
  engine::Image* picture = image.Get();
  const engine::Asset<engine::Sprite>& sprite = isOn_ ? spriteOn : spriteOff;
  if (picture && sprite) picture->SetSprite(sprite);
}

}  // namespace quillbox
