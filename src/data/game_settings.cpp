/*
 * Reads and writes the player's choices in the preferences; both setters go through Store, which
 * skips unchanged values.
 */
#include "data/game_settings.h"

#include <algorithm>

#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"

namespace quillbox {

using engine::PlayerPrefs;

namespace {

void Store(const char* key, int value) {
  // The fallback value + 1 can't equal value, so an entry that doesn't read as a number is
  // overwritten.
  if (PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key, value + 1) == value) return;
  PlayerPrefs::SetInt(key, value);
  PlayerPrefs::Save();
  engine::Trace::Emit("setting", {{"name", key}, {"value", value}});
}

}  // namespace

bool GameSettings::IsOn(const Switch& setting) {
  // The fallback -1 matches neither test below, so a missing key reaches defaultOn.
  const int stored = PlayerPrefs::GetInt(setting.key, -1);
  if (stored == 1) return true;
  if (stored == 0) return false;
  return setting.defaultOn;
}

int GameSettings::Percent(const Volume& setting) {
  return std::clamp(PlayerPrefs::GetInt(setting.key, kFullVolume), 0, kFullVolume);
}

void GameSettings::SetOn(const Switch& setting, bool on) { Store(setting.key, on ? 1 : 0); }

void GameSettings::SetPercent(const Volume& setting, int percent) {
  // Clamped before the comparison: 130 is stored as 100.
  Store(setting.key, std::clamp(percent, 0, kFullVolume));
}

}  // namespace quillbox
