// The services settings asset ("tables/GoogleMyConfigs") as the game loads it (its AssetLoader)
// and the remote-configuration defaults it gives (defaultsRemoteConfig). Any file is loaded or
// refused with a FieldError, never a crash; a loaded asset is written and loaded again to the
// same fields. Its defaults hold, for each key, the first entry whose text reads as its kind, of
// that kind; every entry left out says so in an error.

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>

#include "fuzz_support.h"
#include "services/google_my_configs.h"

QB_FUZZ_SET_UP_GAME

namespace {

using quillbox::DictionaryBase;
using quillbox::GoogleMyConfigs;
using quillbox::RemoteDefaults;
using quillbox::TypeVarible;

std::shared_ptr<GoogleMyConfigs> Load(std::string_view text) {
  return engine::AssetLoader<GoogleMyConfigs>::Load(GoogleMyConfigs::ASSET_NAME,
                                                    fuzzing::WriteScratchFile("GoogleMyConfigs.json", text));
}

// A whole decimal number of [low, high], all of the text but spaces and tabs around it.
std::optional<std::int64_t> Whole(std::string text, std::int64_t low, std::int64_t high) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  if (!text.empty() && text.front() == '+') text.erase(0, 1);
  const size_t digits = !text.empty() && text.front() == '-' ? 1 : 0;
  if (text.size() <= digits || text[digits] < '0' || text[digits] > '9') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || n < low || n > high) return std::nullopt;
  return n;
}

// The default an entry gives on its own, or nothing.
std::optional<engine::RemoteDefault> DefaultOf(const DictionaryBase& entry) {
  constexpr auto kMin32 = std::numeric_limits<std::int32_t>::min(), kMax32 = std::numeric_limits<std::int32_t>::max();
  switch (entry.TypeV) {
    case TypeVarible::INT:
      if (auto n = Whole(entry.Value, kMin32, kMax32)) return *n;
      return std::nullopt;
    case TypeVarible::FLOAT:
      if (auto n =
              Whole(entry.Value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()))
        return *n;
      return std::nullopt;
    case TypeVarible::BOOL:
      if (entry.Value == "true" || entry.Value == "false") return entry.Value == "true";
      return std::nullopt;
    case TypeVarible::STRING:
      return entry.Value;
  }
  return std::nullopt;
}

std::string Describe(const RemoteDefaults& defaults) {
  std::string text;
  for (const auto& [key, value] : defaults)
    std::visit([&, k = key](const auto& v) { text += k + " = " + engine::Json(v).dump() + "\n"; }, value);
  return text;
}

void CheckDefaults(const GoogleMyConfigs& configs, const std::string& written) {
  RemoteDefaults expected;
  for (const DictionaryBase& entry : configs.listRemoteConfig) {
    const std::string key(quillbox::ToName(entry.Key));
    if (key.empty() || expected.contains(key)) continue;
    if (auto value = DefaultOf(entry)) expected[key] = *value;
  }

  engine::Debug::Capture log;
  RemoteDefaults defaults;
  try {
    defaults = configs.defaultsRemoteConfig();
  } catch (const std::exception& e) {
    fuzzing::Fail("building the defaults threw", std::string(e.what()) + "\n" + written);
  }
  if (defaults != expected)
    fuzzing::Fail("the defaults are not the first good entry of each key",
                  Describe(defaults) + "expected:\n" + Describe(expected) + written);
  size_t errors = 0;
  for (const auto& line : log.lines()) errors += line.level == engine::LogLevel::Error;
  const size_t leftOut = configs.listRemoteConfig.size() - defaults.size();
  if (errors != leftOut)
    fuzzing::Fail("an entry left out does not say so in an error, or one kept does",
                  std::to_string(errors) + " errors, " + std::to_string(leftOut) + " left out\n" + written);
  if (configs.defaultsRemoteConfig() != defaults)
    fuzzing::Fail("the defaults differ from one read to the next", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::shared_ptr<GoogleMyConfigs> configs;
  try {
    configs = Load(fuzzing::AsText(data, size));
  } catch (const engine::FieldError&) {
    return 0;
  }
  if (!configs) fuzzing::Fail("a settings file that is there was not found");

  const std::string written = engine::ToJson(*configs).dump();
  std::shared_ptr<GoogleMyConfigs> again;
  try {
    again = Load(written);
  } catch (const engine::FieldError& e) {
    fuzzing::Fail("the written settings do not load", std::string(e.what()) + "\n" + written);
  }
  const std::string rewritten = engine::ToJson(*again).dump();
  if (rewritten != written) fuzzing::Fail("the written settings load to other fields", written + "\n" + rewritten);

  CheckDefaults(*configs, written);
  return 0;
}
