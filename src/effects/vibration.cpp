/*
 * Turns a cause of vibration into a rumble of fixed strength and length, unless the player's
 * vibration setting is off.
 */
#include "effects/vibration.h"

#include "data/game_settings.h"
#include "engine/audio/haptics.h"

namespace quillbox {

namespace {

struct Feel {
  float strength;  // 0 to 1
  std::uint32_t milliseconds;
  const char* name;
};

Feel FeelOf(VibrationCause cause) {
  switch (cause) {
    case VibrationCause::Jump:
      return {0.25f, 25, "jump"};
    case VibrationCause::PickUp:
      return {0.35f, 35, "pickup"};
    case VibrationCause::Hit:
      return {0.9f, 220, "hit"};
  }
  // Reached only by a value outside the listed causes; it yields zero strength and zero length.
  return {0, 0, "none"};
}

}  // namespace

void Vibrate(VibrationCause cause) {
  if (!GameSettings::IsOn(GameSettings::kVibration)) return;
  const Feel feel = FeelOf(cause);
  engine::Haptics::Rumble(feel.strength, feel.milliseconds, feel.name);
}

}  // namespace quillbox
