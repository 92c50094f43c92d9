#pragma once
// A thin wrapper of the key-value preferences whose setters write the preferences file at once
// (atomically; a failed write is logged and retried by the next save).

#include <string>
#include <string_view>

namespace quillbox {

class SaveDataToPlayerPref {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  // Stores `score` under `key` unless the stored value is already as high; true when stored.
  static bool SaveHighValue(std::string_view key, int score);
};

}  // namespace quillbox
