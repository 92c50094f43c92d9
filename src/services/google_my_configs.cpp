/*
 * Loads the settings asset and turns its list of text entries into typed remote-configuration
 * defaults. Load reports a missing or broken asset and returns null, which callers must expect.
 * defaultsRemoteConfig names each entry's key through ToName, reads the text by its declared kind,
 * and logs and skips what does not fit, so one bad entry does not cost the others.
 */
#include "services/google_my_configs.h"

#include <charconv>
#include <cstdint>

#include "data/content_table.h"
#include "engine/base/log.h"

namespace quillbox {

std::string_view ToName(KeyRemoteConfig key) {
  switch (key) {
    case KeyRemoteConfig::quillboxTrek_maxTimeToShowAds:
      return "quillboxTrek_maxTimeToShowAds";
  }
  // Reached when the asset holds a number outside the enum; defaultsRemoteConfig takes the empty
  // name as "no such key".
  return {};
}

namespace {

// A whole decimal number of T's range, all of the text (an optional sign, no spaces inside).
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars accepts a leading minus but no plus, so "+7" has its sign removed here and
  // reads as 7.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Both tests are needed: "2.5" parses as 2 but stops at the point, while 3000000000 is read to
  // its end yet is out of range for 32 bits.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const RemoteDefaults& GoogleMyConfigs::defaultsRemoteConfig() const {
  RemoteDefaults defaults;
  int index = 0;
  for (const DictionaryBase& entry : listRemoteConfig) {
    // The index advances for skipped entries too, so the number in a message is the entry's
    // position in the asset's list.
    const std::string where = (source.empty() ? std::string("GoogleMyConfigs") : source) + ": listRemoteConfig[" +
                              std::to_string(index++) + "]";
    const std::string key(ToName(entry.Key));
    if (key.empty()) {
      engine::Debug::LogError(where + ": no key numbered " + std::to_string(static_cast<int>(entry.Key)) +
                              "; entry left out");
      continue;
    }
    // Only accepted entries are in the map, so if the first entry of a key was refused, a later
    // one with the same key can still supply the default.
    if (defaults.contains(key)) {
      engine::Debug::LogError(where + ": " + key + " is listed twice; the first entry is kept");
      continue;
    }
    // Only logs; the entry is left out because the branches that call this store nothing.
    auto refuse = [&](const char* kind) {
      engine::Debug::LogError(where + ": " + key + " = \"" + entry.Value + "\" is not " + kind + "; entry left out");
    };
    switch (entry.TypeV) {
      case TypeVarible::INT: {
        std::int32_t v = 0;
        // Checked against the 32-bit range but stored as 64-bit, so INT and FLOAT defaults reach
        // the map as the same type.
        if (ParseWhole(entry.Value, v))
          defaults[key] = std::int64_t{v};
        else
          refuse("a 32-bit whole number");
        break;
      }
      case TypeVarible::FLOAT: {
        // A FLOAT default is read as a 64-bit whole number: "2" gives 2, "2.5" is refused.
        std::int64_t v = 0;
        if (ParseWhole(entry.Value, v))
          defaults[key] = v;
        else
          refuse("a 64-bit whole number");
        break;
      }
      case TypeVarible::BOOL:
        // Compared exactly, without the trimming numbers get: "True" or "true " is refused.
        if (entry.Value == "true")
          defaults[key] = true;
        else if (entry.Value == "false")
          defaults[key] = false;
        else
          refuse("true or false (exactly)");
        break;
      case TypeVarible::STRING:
        defaults[key] = entry.Value;
        break;
      // The kind comes from the asset as a number, so it can hold a value that no enumerator has.
      default:
        engine::Debug::LogError(where + ": " + key + " has no kind numbered " +
                                std::to_string(static_cast<int>(entry.TypeV)) + "; entry left out");
        break;
    }
  }
  // The returned reference is to this member: the next call replaces its contents, and it lives no
  // longer than the settings object.
  _defaultsRemoteConfig = std::move(defaults);
  return _defaultsRemoteConfig;
}

std::shared_ptr<const GoogleMyConfigs> GoogleMyConfigs::Load() {
  try {
    auto configs = engine::Resources::Load<GoogleMyConfigs>(ASSET_NAME);
    // A missing asset comes back as null and a broken one as a FieldError; both end as a logged
    // error and a null result.
    if (!configs)
      engine::Debug::LogError(std::string("No settings asset ") + ASSET_NAME + ": the services use their defaults");
    return configs;
  } catch (const engine::FieldError& e) {
    engine::Debug::LogError(std::string(e.what()) + ": the services use their defaults");
    return nullptr;
  }
}

}  // namespace quillbox

namespace engine {
std::shared_ptr<quillbox::GoogleMyConfigs> AssetLoader<quillbox::GoogleMyConfigs>::Load(const std::string& name,
                                                                                        const std::string& path) {
  return quillbox::LoadContentTable<quillbox::GoogleMyConfigs>(name, path);
}
}  // namespace engine
