#pragma once
// Key-value preferences (int, float, text) kept in a JSON file in the persistent data folder.
// Save writes the whole file atomically, off the frame (BackgroundWriter); a file that does not
// parse or cannot be read is moved aside and a fresh set is used, so a damaged file never stops
// the game and is never written over.

#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Queues the file's write if anything changed since the last save (or the last write failed).
  // False if the preferences could not be written as text or must not be written over.
  static bool Save();

  static const char* const kFileName;  // "prefs.json"
  // Forgets what is in memory so the next access reads the file again (tests, data-dir change).
  static void Reload();
};

}  // namespace engine
