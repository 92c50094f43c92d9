#pragma once
// What the game's moments feel like on a phone: a tick for a jump or a pick-up, a thump for a lost
// life. Nothing unless the player has switched vibration on.

#include <cstdint>

namespace quillbox {

enum class VibrationCause { Jump, PickUp, Hit };

void Vibrate(VibrationCause cause);

}  // namespace quillbox
