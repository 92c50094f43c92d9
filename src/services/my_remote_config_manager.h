#pragma once
// Remote configuration for the game: hands the defaults to the SDK, fetches once, activates what
// arrived and reads typed values. Fetched values come from outside and are checked at every
// read: one of the wrong kind or outside the asked-for range is refused with a warning, and the
// default stays in force (0, false or empty text when there is none). Every read is traced as
// "remote_config" with the key, the value used and where it came from.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/sdk/remote_config_sdk.h"
#include "services/google_my_configs.h"

namespace quillbox {

class MyRemoteConfigManager {
 public:
  static void InitializeRemoteConfig(const RemoteDefaults& defaults);
  // Starts a fetch (cache expiry 0: every launch asks afresh); FetchComplete runs when it ends.
  static void FetchDataAsync();
  static void Featch() { FetchDataAsync(); }
  static void FetchComplete(engine::FetchTaskStatus status);

  static std::int32_t GetIntValue(std::string_view key);
  static std::int64_t GetLongValue(std::string_view key);
  static std::string GetStringValue(std::string_view key);
  static float GetFloatValue(std::string_view key);
  static double GetDoubleValue(std::string_view key);
  static bool GetBoolValue(std::string_view key);

  // A fixed map of test defaults.
  static RemoteDefaults GetDefaultConfig();

  // Forgets the defaults handed over (tests).
  static void ResetForTests();
};

// The date and time as the fetch log lines show it: "2024-05-01 13:45:00" (UTC).
std::string FormatDateTime(engine::Instant t);

}  // namespace quillbox
