// The remote-configuration file (--remote-config FILE) as the game takes it: the shipped
// defaults handed over, one fetch of the file through the local SDK, then every typed read of
// MyRemoteConfigManager for the file's keys and the defaults' keys. Any file is fetched or
// refused, never a crash. A key the file does not hold reads as its default; a read that refuses
// the file's value says so in a warning and gives the default; a value a read takes is the
// file's value, of the kind asked for (a 32-bit read never wraps a wider number).

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/sdk/local_remote_config_sdk.h"
#include "engine/sdk/main_thread_queue.h"
#include "engine/serialization/fields.h"
#include "fuzz_support.h"
#include "services/google_my_configs.h"
#include "services/my_remote_config_manager.h"

QB_FUZZ_SET_UP_GAME

namespace {

using engine::Json;
using quillbox::MyRemoteConfigManager;

// The shipped defaults and the manager's test ones: every kind of default there is.
const quillbox::RemoteDefaults& Defaults() {
  static const quillbox::RemoteDefaults defaults = [] {
    quillbox::RemoteDefaults all = MyRemoteConfigManager::GetDefaultConfig();
    const auto configs = quillbox::GoogleMyConfigs::Load();
    if (!configs) fuzzing::Fail("the shipped services settings do not load");
    for (const auto& [key, value] : configs->defaultsRemoteConfig()) all[key] = value;
    return all;
  }();
  return defaults;
}

// A number, or a text that is one (services send numbers as text too), as JSON.
std::optional<Json> AsNumber(const Json& value) {
  if (value.is_number()) return value;
  if (!value.is_string()) return std::nullopt;
  Json parsed = Json::parse(value.get<std::string>(), nullptr, false);
  if (parsed.is_number()) return parsed;
  return std::nullopt;
}

// `value` is exactly the whole number `n`.
bool IsWhole(const Json& value, std::int64_t n) {
  const auto number = AsNumber(value);
  if (!number) return false;
  if (number->is_number_unsigned()) return n >= 0 && number->get<std::uint64_t>() == static_cast<std::uint64_t>(n);
  if (number->is_number_integer()) return number->get<std::int64_t>() == n;
  // Within 2^63 of zero, so the conversion back is exact.
  const double d = number->get<double>();
  return std::fabs(d) < 9223372036854775808.0 && static_cast<double>(n) == d && std::trunc(d) == d;
}

// One typed read: the value as text for the report, and whether a value read is the file's value
// of that kind.
struct Read {
  const char* kind;
  std::function<Json(const std::string&)> get;
  std::function<bool(const Json& fileValue, const Json& read)> isFileValue;
  // The file's values this read must take.
  std::function<bool(const Json& fileValue)> mustTake;
};

const std::vector<Read>& Reads() {
  static const std::vector<Read> reads = {
      {"int", [](const std::string& k) { return Json(MyRemoteConfigManager::GetIntValue(k)); },
       [](const Json& f, const Json& r) { return IsWhole(f, r.get<std::int64_t>()); },
       [](const Json& f) {
         return f.is_number_integer() && !(f.is_number_unsigned() && f.get<std::uint64_t>() > 2147483647u) &&
                f.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                f.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
       }},
      {"long", [](const std::string& k) { return Json(MyRemoteConfigManager::GetLongValue(k)); },
       [](const Json& f, const Json& r) { return IsWhole(f, r.get<std::int64_t>()); },
       [](const Json& f) {
         return f.is_number_integer() && !(f.is_number_unsigned() && f.get<std::uint64_t>() > 9223372036854775807u);
       }},
      {"float", [](const std::string& k) { return Json(MyRemoteConfigManager::GetFloatValue(k)); },
       [](const Json& f, const Json& r) {
         const auto n = AsNumber(f);
         return n && std::fabs(n->get<double>()) <= std::numeric_limits<float>::max() &&
                static_cast<float>(n->get<double>()) == r.get<float>();
       },
       [](const Json& f) { return f.is_number() && std::fabs(f.get<double>()) <= std::numeric_limits<float>::max(); }},
      {"double", [](const std::string& k) { return Json(MyRemoteConfigManager::GetDoubleValue(k)); },
       [](const Json& f, const Json& r) {
         const auto n = AsNumber(f);
         return n && n->get<double>() == r.get<double>();
       },
       [](const Json& f) { return f.is_number(); }},
      {"bool", [](const std::string& k) { return Json(MyRemoteConfigManager::GetBoolValue(k)); },
       [](const Json& f, const Json& r) { return f == r || f == Json(r.get<bool>() ? "true" : "false"); },
       [](const Json& f) { return f.is_boolean() || f == Json("true") || f == Json("false"); }},
      {"string", [](const std::string& k) { return Json(MyRemoteConfigManager::GetStringValue(k)); },
       [](const Json& f, const Json& r) { return f.is_string() ? f == r : r == Json(f.dump()); },
       [](const Json& f) { return !f.is_null(); }},
  };
  return reads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string text(fuzzing::AsText(data, size));
  fuzzing::ClearScratchFolder();
  const std::string path = fuzzing::WriteScratchFile("remote.json", text);
  engine::MainThreadQueue::Clear();
  engine::SetRemoteConfig(std::make_unique<engine::LocalRemoteConfigSdk>(path, 0.0f));
  MyRemoteConfigManager::InitializeRemoteConfig(Defaults());

  // The file as the checked reader sees it; nothing when it refuses it.
  std::optional<Json> file;
  try {
    Json j = engine::ParseJson(text, path);
    if (j.is_object()) file = std::move(j);
  } catch (const engine::FieldError&) {
  }
  std::vector<std::string> keys{"no such key"};
  for (const auto& [key, value] : Defaults()) keys.push_back(key);
  if (file)
    for (auto it = file->begin(); it != file->end(); ++it) keys.push_back(it.key());

  engine::Debug::Capture log;
  std::vector<std::vector<Json>> defaults(keys.size());
  for (size_t i = 0; i < keys.size(); ++i)
    for (const Read& read : Reads()) defaults[i].push_back(read.get(keys[i]));
  if (!log.lines().empty()) fuzzing::Fail("a read of a default warned", log.lines().front().text);

  MyRemoteConfigManager::FetchDataAsync();
  engine::MainThreadQueue::Drain(0.0f);
  if (engine::MainThreadQueue::Pending() != 0) fuzzing::Fail("the fetch did not end at the first drain");
  const bool fetched = engine::RemoteConfig().Info().lastFetchStatus == engine::LastFetchStatus::Success;
  if (fetched != file.has_value())
    fuzzing::Fail(fetched ? "a file the checked reader refuses was fetched" : "a file of values was not fetched");

  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    const Json* fileValue = file && file->contains(key) ? &(*file)[key] : nullptr;
    for (size_t r = 0; r < Reads().size(); ++r) {
      const Read& read = Reads()[r];
      log.Clear();
      const Json value = read.get(key);
      const bool warned = !log.lines().empty();
      const std::string what = key + " read as " + read.kind + " gives " + value.dump() + " (default " +
                               defaults[i][r].dump() + ", file " + (fileValue ? fileValue->dump() : "none") + ")";
      if (!fileValue) {
        if (warned || value != defaults[i][r]) fuzzing::Fail("a key the file does not hold lost its default", what);
      } else if (warned) {
        if (value != defaults[i][r]) fuzzing::Fail("a refused value did not leave the default", what);
        if (read.mustTake(*fileValue)) fuzzing::Fail("a value of the kind asked for was refused", what);
      } else if (!read.isFileValue(*fileValue, value)) {
        fuzzing::Fail("a value taken is not the file's value of the kind asked for", what);
      }
    }
  }
  engine::SetRemoteConfig(nullptr);
  MyRemoteConfigManager::ResetForTests();
  return 0;
}
