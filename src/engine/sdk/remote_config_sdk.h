#pragma once
// The remote-configuration SDK as the game sees it: defaults set by the game, a fetch that ends
// asynchronously (its completion is run on the main thread), the last fetch's information, the
// activation of fetched values, and typed reads of a key's current value (the activated fetched
// value if there is one, else the default).
//
// Values fetched from outside are untrusted: a read says where its value came from and whether
// it has the asked-for kind, and the caller decides what to do with a value that does not fit.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/base/clock.h"
#include "engine/serialization/json.h"

namespace engine {

// A default as the game hands it over.
using RemoteDefault = std::variant<std::int64_t, double, bool, std::string>;

enum class ValueSource { Static, Default, Remote };  // Static: no value anywhere
const char* ToName(ValueSource source);

class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(Json value, ValueSource source) : value_(std::move(value)), source_(source) {}

  ValueSource source() const { return source_; }
  // Nothing when the value is not of that kind (a text that reads as the kind counts: remote
  // services send numbers as text too). Long: whole numbers of the 64-bit range only.
  std::optional<std::int64_t> LongValue() const;
  std::optional<double> DoubleValue() const;
  std::optional<bool> BooleanValue() const;
  std::optional<std::string> StringValue() const;
  // The value as the trace shows it.
  const Json& raw() const { return value_; }

 private:
  Json value_;
  ValueSource source_ = ValueSource::Static;
};

enum class FetchTaskStatus { Completed, Faulted, Canceled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  Instant throttledEndTime{};
  Instant fetchTime{};
};

class RemoteConfigSdk {
 public:
  virtual ~RemoteConfigSdk() = default;
  virtual void SetDefaults(const std::map<std::string, RemoteDefault>& defaults) = 0;
  // `onDone` runs once on the main thread when the fetch ends.
  virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTaskStatus)> onDone) = 0;
  virtual ConfigInfo Info() const = 0;
  // Makes the last fetched values the current ones; false when there was nothing new.
  virtual bool ActivateFetched() = 0;
  virtual ConfigValue GetValue(const std::string& key) const = 0;
};

RemoteConfigSdk& RemoteConfig();
void SetRemoteConfig(std::unique_ptr<RemoteConfigSdk> sdk);

}  // namespace engine
