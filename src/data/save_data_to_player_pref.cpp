/*
 * Passes typed reads straight through to the engine's preferences and follows the store in each
 * setter with a save; SaveHighValue is saved too, because it stores through SetInt.
 */
#include "data/save_data_to_player_pref.h"

#include "engine/platform/preferences.h"

namespace quillbox {

using engine::PlayerPrefs;

int SaveDataToPlayerPref::GetInt(std::string_view key, int defaultValue) {
  return PlayerPrefs::GetInt(key, defaultValue);
}

void SaveDataToPlayerPref::SetInt(std::string_view key, int value) {
  PlayerPrefs::SetInt(key, value);
  PlayerPrefs::Save();
}

float SaveDataToPlayerPref::GetFloat(std::string_view key, float defaultValue) {
  return PlayerPrefs::GetFloat(key, defaultValue);
}

void SaveDataToPlayerPref::SetFloat(std::string_view key, float value) {
  PlayerPrefs::SetFloat(key, value);
  PlayerPrefs::Save();
}

std::string SaveDataToPlayerPref::GetString(std::string_view key, std::string_view defaultValue) {
  return PlayerPrefs::GetString(key, defaultValue);
}

void SaveDataToPlayerPref::SetString(std::string_view key, std::string_view value) {
  PlayerPrefs::SetString(key, value);
  PlayerPrefs::Save();
}

bool SaveDataToPlayerPref::HasKey(std::string_view key) { return PlayerPrefs::HasKey(key); }

bool SaveDataToPlayerPref::SaveHighValue(std::string_view key, int score) {
  // The key test lets a first score through whatever its value, even 0 or a negative one, instead
  // of comparing it with a fallback. With 50 stored, 50 returns false and writes nothing, 51 is
  // stored.
  if (PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key) >= score) return false;
  SetInt(key, score);
  return true;
}

}  // namespace quillbox
