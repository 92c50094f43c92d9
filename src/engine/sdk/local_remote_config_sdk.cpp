/*
 * Serves configuration values from a local file in two stages: FetchAsync loads them into a
 * waiting set, and ActivateFetched makes that set current. GetValue looks in the active set first,
 * then in the game's defaults, and ConfigValue converts what it finds to the kind asked for. The
 * file is read on a worker thread, while the object's own state changes only on the main thread.
 * RemoteConfig() builds the local SDK on first use unless SetRemoteConfig has installed another.
 */
#include "engine/sdk/local_remote_config_sdk.h"

#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/threads.h"
#include "engine/sdk/main_thread_queue.h"
#include "engine/serialization/fields.h"

namespace engine {

const char* ToName(ValueSource source) {
  switch (source) {
    case ValueSource::Static:
      return "static";
    case ValueSource::Default:
      return "default";
    case ValueSource::Remote:
      return "remote";
  }
  return "static";
}

namespace {

// 3.0 gives 3, while 3.5, NaN and 1e19 give nothing. The range check has to come before the cast,
// which is undefined for a double that does not fit.
std::optional<std::int64_t> WholeNumber(double d) {
  // Below 2^63 in magnitude and whole: exactly representable as a 64-bit integer.
  if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) >= 9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

// The whole text must be one JSON number: "12" gives 12, "12abc" fails to parse, and "true" parses
// but is no number.
std::optional<Json> NumberFromText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  try {
    Json j = Json::parse(text);
    if (j.is_number()) return j;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The file's object of values. Parsed into a sorted object first: the ordered one looks up each
// new key among all before it, a cost that grows with the square of the key count.
ConfigValues ParseConfigValues(const std::string& text, const std::string& file) {
  // Stays null when the text is nested too deeply. Null does not count as discarded, so the depth
  // is tested again below to reach the ParseJson call that reports the error.
  nlohmann::json sorted;
  if (DepthExceededAt(text) == std::string_view::npos) sorted = nlohmann::json::parse(text, nullptr, false);
  if (sorted.is_discarded() || DepthExceededAt(text) != std::string_view::npos) ParseJson(text, file);  // says why
  if (!sorted.is_object()) throw FieldError(file + " holds no object of values");
  ConfigValues values;
  values.reserve(sorted.size());
  for (auto& [key, value] : sorted.items()) values.emplace(key, Json(value));
  return values;
}

}  // namespace

std::optional<std::int64_t> ConfigValue::LongValue() const {
  const Json* v = &value_;
  // Declared out here because v may point into it until the end of the function.
  std::optional<Json> parsed;
  if (v->is_string()) {
    parsed = NumberFromText(v->get<std::string>());
    if (!parsed) return std::nullopt;
    v = &*parsed;
  }
  if (v->is_number_integer()) {
    // An unsigned value above the signed maximum would turn negative in the conversion below.
    if (v->is_number_unsigned() &&
        v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return v->get<std::int64_t>();
  }
  // Covers numbers written with a fraction or exponent, so the text "42.0" reads as 42 and "42.5"
  // as nothing.
  if (v->is_number_float()) return WholeNumber(v->get<double>());
  return std::nullopt;
}

std::optional<double> ConfigValue::DoubleValue() const {
  if (value_.is_number()) return value_.get<double>();
  if (value_.is_string())
    if (auto parsed = NumberFromText(value_.get<std::string>())) return parsed->get<double>();
  return std::nullopt;
}

// Only the exact texts "true" and "false" count; "True" or the number 1 gives nothing.
std::optional<bool> ConfigValue::BooleanValue() const {
  if (value_.is_boolean()) return value_.get<bool>();
  if (value_.is_string()) {
    const std::string& s = value_.get_ref<const std::string&>();
    if (s == "true") return true;
    if (s == "false") return false;
  }
  return std::nullopt;
}

// Other kinds come back as their JSON text, so the number 5 reads as "5". Null, which GetValue
// returns for an unknown key, gives nothing.
std::optional<std::string> ConfigValue::StringValue() const {
  if (value_.is_string()) return value_.get<std::string>();
  if (value_.is_null()) return std::nullopt;
  return value_.dump();
}

// Set this before the first RemoteConfig() call: the SDK copies the path when it is built, and
// later changes do not reach it.
std::string& LocalRemoteConfigSdk::DefaultFile() {
  static std::string file;
  return file;
}

void LocalRemoteConfigSdk::SetDefaults(const std::map<std::string, RemoteDefault>& defaults) {
  // Starts from an empty object, so a new set of defaults replaces the former one instead of
  // merging with it.
  defaults_ = Json::object();
  for (const auto& [key, value] : defaults) std::visit([&, k = key](const auto& v) { defaults_[k] = v; }, value);
}

// The cache expiration is ignored: each call that is not throttled reads the file again.
void LocalRemoteConfigSdk::FetchAsync(std::chrono::seconds, std::function<void(FetchTaskStatus)> onDone) {
  info_.lastFetchStatus = LastFetchStatus::Pending;
  if (throttledUntil_ && Clock::UtcNow() < *throttledUntil_) {
    // Copied so that the completion reports the end time that refused this request, even if
    // SetThrottledUntil is called meanwhile.
    const Instant until = *throttledUntil_;
    MainThreadQueue::PostAfter(latency_, [this, alive = alive_, until, onDone = std::move(onDone)] {
      // The destructor clears this shared flag, so a completion that comes after it touches no
      // member and never calls onDone.
      if (!*alive) return;
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      info_.throttledEndTime = until;
      if (onDone) onDone(FetchTaskStatus::Faulted);
    });
    return;
  }
  // The worker reads and parses the file; only the completion touches this object, on the main
  // thread.
  // NOLINTNEXTLINE(bugprone-exception-escape): a Json member's nothrow default constructor
  struct Result {
    bool ok = false;
    ConfigValues values;
    std::string warning;
  };
  // Shared by the worker and the completion without a lock: the queue runs the completion only
  // after the worker's future is ready.
  auto result = std::make_shared<Result>();
  std::shared_future<void> work;
  if (!file_.empty()) {
    // The worker captures a copy of the path and the shared result, not this object, so it can
    // finish after the SDK is destroyed.
    work = std::async(Threads::BackgroundLaunch(), [file = file_, result] {
             const OutsideRead read = Files::ReadOutside(file, Files::kRemoteConfigLimit);
             if (read.status != OutsideRead::Status::Read) {
               result->warning = read.status == OutsideRead::Status::Missing ? "Remote config: cannot read " + file
                                                                             : "Remote config: " + read.message;
               return;
             }
             try {
               result->values = ReadOutsideText(file, [&] { return ParseConfigValues(read.text, file); });
               result->ok = true;
             } catch (const FieldError& e) {
               result->warning = std::string("Remote config: ") + e.what();
             }
           }).share();
  } else {
    result->warning = "Remote config: no remote source (--remote-config FILE); the defaults stay in force";
  }
  // Without a file, work is an invalid future; the queue then waits for the latency alone, and the
  // failure still arrives asynchronously.
  MainThreadQueue::PostWhenDone(work, latency_, [this, alive = alive_, result, onDone = std::move(onDone)] {
    if (!*alive) return;
    if (!result->warning.empty()) Debug::LogWarning(result->warning);
    if (result->ok) {
      // Replaces any earlier fetched set that was not activated. A failed fetch leaves such a set
      // in place, ready for activation.
      fetched_ = std::move(result->values);
      hasFetched_ = true;
      info_.lastFetchStatus = LastFetchStatus::Success;
      info_.fetchTime = Clock::UtcNow();
    } else {
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Error;
    }
    // Comes last so that the callback sees the new Info() and can call ActivateFetched at once.
    if (onDone) onDone(result->ok ? FetchTaskStatus::Completed : FetchTaskStatus::Faulted);
  });
}

bool LocalRemoteConfigSdk::ActivateFetched() {
  // The flag decides, not the size: a fetched empty object is still new, and activating it removes
  // every remote value.
  if (!hasFetched_) return false;
  active_ = std::move(fetched_);
  // A moved-from map has unspecified contents, so it is emptied explicitly.
  fetched_.clear();
  hasFetched_ = false;
  return true;
}

// With a default of 3 and an active value of 5 for the same key, the result is 5, marked Remote. A
// key whose active value is null also stops here: it hides the default, and the typed reads give
// nothing.
ConfigValue LocalRemoteConfigSdk::GetValue(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return ConfigValue(it->second, ValueSource::Remote);
  if (auto it = defaults_.find(key); it != defaults_.end()) return ConfigValue(*it, ValueSource::Default);
  return ConfigValue(Json(), ValueSource::Static);
}

namespace {
std::unique_ptr<RemoteConfigSdk>& Current() {
  static std::unique_ptr<RemoteConfigSdk> sdk;
  return sdk;
}
}  // namespace

RemoteConfigSdk& RemoteConfig() {
  auto& sdk = Current();
  if (!sdk) sdk = std::make_unique<LocalRemoteConfigSdk>(LocalRemoteConfigSdk::DefaultFile());
  return *sdk;
}

// Destroys the former SDK, which disarms its fetches still under way; references from
// RemoteConfig() end here too.
void SetRemoteConfig(std::unique_ptr<RemoteConfigSdk> sdk) { Current() = std::move(sdk); }

}  // namespace engine
