#pragma once
// The player's choices from the pause popup, kept in the preferences: music and effects volumes,
// the screen flash and shake, vibration, and the on-screen buttons for the left hand. A key that
// is missing (a preference file from before the choice existed) or holds something unexpected
// reads as the game behaved before: full volumes, flash and shake on, no vibration, Jump on the
// right.
//
//   GameSettings::IsOn(GameSettings::kShake)           // read where the effect happens
//   GameSettings::SetOn(GameSettings::kShake, false)    // stored, saved and traced

#include <array>

namespace quillbox {

class GameSettings {
 public:
  struct Switch {
    const char* key;
    bool defaultOn;
  };
  struct Volume {
    const char* key;  // a whole percentage, 0 to 100
  };

  static constexpr Switch kFlash{"flash_on", true};
  static constexpr Switch kShake{"shake_on", true};
  static constexpr Switch kVibration{"vibration_on", false};
  static constexpr Switch kLeftHanded{"left_handed", false};
  static constexpr std::array<Switch, 4> kSwitches{kFlash, kShake, kVibration, kLeftHanded};

  static constexpr Volume kMusicVolume{"music_volume"};
  static constexpr Volume kEffectsVolume{"effects_volume"};
  static constexpr int kFullVolume = 100;
  static constexpr int kVolumeStep = 10;  // one tap of the popup's minus or plus

  // A stored 1 is on and 0 off; anything else is the default.
  static bool IsOn(const Switch& setting);
  // Held to 0..100; a missing or non-numeric value is full volume.
  static int Percent(const Volume& setting);
  // The percentage as a gain, 0 to 1.
  static float Gain(const Volume& setting) { return static_cast<float>(Percent(setting)) / kFullVolume; }

  // Store the choice, save the preferences and trace it ("setting": name, value). Storing what is
  // already there does nothing.
  static void SetOn(const Switch& setting, bool on);
  static void SetPercent(const Volume& setting, int percent);
};

}  // namespace quillbox
