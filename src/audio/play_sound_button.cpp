#include "audio/play_sound_button.h"

#include "audio/sound_manager.h"
#include "engine/ui/button.h"

namespace quillbox {

namespace {
// One action for all of them; it reaches the sound manager when clicked, not before.
void PlayClick() { SoundManager::PlayButtonGenaralOk(); }
}  // namespace

void PlaySoundButton::Start() {
  if (auto* button = GetComponentInChildren<engine::Button>(true)) button->onClick.AddListener(&PlayClick);
}

}  // namespace quillbox
