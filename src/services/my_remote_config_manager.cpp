/*
 * Reads typed remote-config values with a fallback chain: the SDK's value, then the default handed
 * over at start-up, then a fixed zero value. Each typed getter passes Read a small function that
 * converts the value or refuses it by returning nullopt, and Read does the choosing, warning and
 * tracing. InitializeRemoteConfig must run before reads that count on defaults, since it fills the
 * map behind Defaults() as well as the SDK. FetchComplete activates fetched data only when the SDK
 * reports the last fetch as a success.
 */
#include "services/my_remote_config_manager.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/base/log.h"
#include "engine/platform/trace.h"

namespace quillbox {

using engine::ConfigValue;
using engine::ValueSource;

namespace {

// A function-local static is built on first use, so callers need no set-up order; the map is empty
// until InitializeRemoteConfig fills it.
RemoteDefaults& Defaults() {
  static RemoteDefaults defaults;
  return defaults;
}

// The default handed over for the key, as a value of the SDK's kind.
ConfigValue DefaultOf(const std::string& key) {
  auto it = Defaults().find(key);
  // Static marks "no default for this key"; Read checks for it and goes on to its fallback.
  if (it == Defaults().end()) return ConfigValue(engine::Json(), ValueSource::Static);
  engine::Json j;
  std::visit([&](const auto& v) { j = v; }, it->second);
  return ConfigValue(std::move(j), ValueSource::Default);
}

// A value from outside may be of any size: logs and the trace get its start and its length.
constexpr size_t kShownValueChars = 120;

std::string Shortened(const std::string& text) {
  if (text.size() <= kShownValueChars) return text;
  // If a two-byte character fills bytes 119 and 120, the byte at 120 is a UTF-8 continuation byte,
  // so the cut moves back to 119 and the character is dropped whole.
  size_t cut = kShownValueChars;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

void TraceRead(const std::string& key, const engine::Json& value, ValueSource source) {
  // Only text can be long here; numbers and booleans go into the trace as they are, with their own
  // type.
  const bool longText = value.is_string() && value.get_ref<const std::string&>().size() > kShownValueChars;
  if (!longText) {
    engine::Trace::Emit("remote_config", {{"key", key}, {"value", value}, {"source", engine::ToName(source)}});
    return;
  }
  const std::string& text = value.get_ref<const std::string&>();
  engine::Trace::Emit(
      "remote_config",
      {{"key", key}, {"value", Shortened(text)}, {"length", text.size()}, {"source", engine::ToName(source)}});
}

// The value of `key` read through `get`; a remote value that `get` refuses gives way to the
// default, with a warning. `fallback` when neither has a usable value.
template <class T, class Get>
T Read(std::string_view keyText, const char* kind, Get get, T fallback) {
  // Example: GetIntValue meets a remote 4294967297 and a default of 3. The getter refuses the
  // remote value, a warning is logged, DefaultOf supplies 3, and 3 is traced with source Default
  // and returned.
  const std::string key(keyText);
  const ConfigValue value = engine::RemoteConfig().GetValue(key);
  if (std::optional<T> v = get(value)) {
    TraceRead(key, engine::Json(*v), value.source());
    return *v;
  }
  if (value.source() == ValueSource::Remote)
    engine::Debug::LogWarning("Remote config " + key + ": " + Shortened(value.raw().dump()) + " is not " + kind +
                              "; the default stays in force");
  // When a remote value was refused the SDK has already answered with it, so the default comes
  // from the copy kept here. Otherwise the value itself is the default, or Static when there is
  // none.
  const ConfigValue def = value.source() == ValueSource::Remote ? DefaultOf(key) : value;
  if (def.source() != ValueSource::Static)
    if (std::optional<T> v = get(def)) {
      TraceRead(key, engine::Json(*v), ValueSource::Default);
      return *v;
    }
  // Traced as Static, which tells a fallback 0 apart from a default that happens to be 0.
  TraceRead(key, engine::Json(fallback), ValueSource::Static);
  return fallback;
}

}  // namespace

std::string FormatDateTime(engine::Instant t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  // The _r form fills the caller's tm instead of a shared static one, so calls on several threads
  // do not overwrite each other.
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

void MyRemoteConfigManager::InitializeRemoteConfig(const RemoteDefaults& defaults) {
  // Kept beside the SDK's own defaults because GetValue can answer with a remote value, and Read
  // then needs the default behind it.
  Defaults() = defaults;
  engine::RemoteConfig().SetDefaults(defaults);
  engine::Debug::Log("Remote config ready!");
}

void MyRemoteConfigManager::FetchDataAsync() {
  engine::Debug::Log("Fetching data...");
  engine::RemoteConfig().FetchAsync(std::chrono::seconds(0), &MyRemoteConfigManager::FetchComplete);
}

void MyRemoteConfigManager::FetchComplete(engine::FetchTaskStatus status) {
  // This switch only logs how the task ended; whether the data gets activated is decided below
  // from the SDK's own record of the last fetch.
  switch (status) {
    case engine::FetchTaskStatus::Canceled:
      engine::Debug::Log("Fetch canceled.");
      break;
    case engine::FetchTaskStatus::Faulted:
      engine::Debug::Log("Fetch encountered an error.");
      break;
    case engine::FetchTaskStatus::Completed:
      engine::Debug::Log("Fetch completed successfully!");
      break;
  }
  engine::RemoteConfigSdk& sdk = engine::RemoteConfig();
  const engine::ConfigInfo info = sdk.Info();
  switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Pending:
      engine::Debug::Log("Latest Fetch call still pending.");
      return;
    case engine::LastFetchStatus::Failure:
      // A failure for any other reason leaves no line here. Nothing is activated on this path.
      if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled)
        engine::Debug::Log("Fetch throttled until " + FormatDateTime(info.throttledEndTime));
      else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error)
        engine::Debug::Log("Fetch failed for unknown reason");
      return;
    case engine::LastFetchStatus::Success:
      sdk.ActivateFetched();
      engine::Debug::Log("Remote data loaded and ready (last fetch time " + FormatDateTime(info.fetchTime) + ").");
      return;
  }
}

std::int32_t MyRemoteConfigManager::GetIntValue(std::string_view key) {
  // Only a whole number of the 32-bit range: 2^32 + 1 must not turn into 1.
  return Read<std::int32_t>(
      key, "a 32-bit whole number",
      [](const ConfigValue& v) -> std::optional<std::int32_t> {
        const auto l = v.LongValue();
        // The empty check comes first, as reading an empty optional is undefined. The comparison
        // is done in 64 bits, before the cast could drop the high half.
        if (!l || *l < std::numeric_limits<std::int32_t>::min() || *l > std::numeric_limits<std::int32_t>::max())
          return std::nullopt;
        return static_cast<std::int32_t>(*l);
      },
      0);
}

std::int64_t MyRemoteConfigManager::GetLongValue(std::string_view key) {
  return Read<std::int64_t>(
      key, "a 64-bit whole number", [](const ConfigValue& v) { return v.LongValue(); }, 0);
}

std::string MyRemoteConfigManager::GetStringValue(std::string_view key) {
  return Read<std::string>(
      key, "text", [](const ConfigValue& v) { return v.StringValue(); }, std::string());
}

float MyRemoteConfigManager::GetFloatValue(std::string_view key) {
  return Read<float>(
      key, "a number of the 32-bit float range",
      [](const ConfigValue& v) -> std::optional<float> {
        const auto d = v.DoubleValue();
        // NaN needs the isfinite test, since it compares false with everything and would pass the
        // range check. A finite 1e39 is refused by the range check: the largest float is about
        // 3.4e38, and converting beyond it is undefined.
        if (!d || !std::isfinite(*d) || std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(*d);
      },
      0.0f);
}

double MyRemoteConfigManager::GetDoubleValue(std::string_view key) {
  return Read<double>(
      key, "a number",
      [](const ConfigValue& v) -> std::optional<double> {
        const auto d = v.DoubleValue();
        if (!d || !std::isfinite(*d)) return std::nullopt;
        return d;
      },
      0.0);
}

bool MyRemoteConfigManager::GetBoolValue(std::string_view key) {
  return Read<bool>(
      key, "true or false", [](const ConfigValue& v) { return v.BooleanValue(); }, false);
}

RemoteDefaults MyRemoteConfigManager::GetDefaultConfig() {
  return {{"config_test_string", std::string("default local string")},
          {"config_test_int", std::int64_t{1}},
          {"config_test_float", 1.0},
          {"config_test_bool", false}};
}

// Clears only the copy kept here; the defaults already given to the SDK are not touched.
void MyRemoteConfigManager::ResetForTests() { Defaults().clear(); }

}  // namespace quillbox
