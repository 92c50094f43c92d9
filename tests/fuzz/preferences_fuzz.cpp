// The preferences file as the game reads it (PlayerPrefs from prefs.json in the data folder):
// any file is read, or moved aside for a fresh set, never a crash. Every value reads the same
// after the set is saved and read again, and after it is written back as the game writes its
// own values (SetInt of what GetInt gave, and so on).

#include <cstring>
#include <vector>

#include "engine/platform/preferences.h"
#include "engine/serialization/json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SetUpGame();
  engine::Files::SetPersistentDataPath(fuzzing::ScratchFolder());
  return 0;
}

namespace {

using engine::PlayerPrefs;

struct Values {
  bool has = false;
  int asInt = 0;
  float asFloat = 0;
  std::string asString;

  bool operator==(const Values& o) const {
    // Bits, not ==: a NaN must come back as the NaN it was.
    return has == o.has && asInt == o.asInt && std::memcmp(&asFloat, &o.asFloat, sizeof asFloat) == 0 &&
           asString == o.asString;
  }
};

Values Read(const std::string& key) {
  return {PlayerPrefs::HasKey(key), PlayerPrefs::GetInt(key, -7), PlayerPrefs::GetFloat(key, -7.5f),
          PlayerPrefs::GetString(key, "none")};
}

std::string Describe(const std::string& key, const Values& v) {
  return key + ": has " + std::to_string(v.has) + ", int " + std::to_string(v.asInt) + ", float " +
         std::to_string(v.asFloat) + ", text '" + v.asString + "'";
}

// The key that forces a save; a file holding it loses it, so it is not among the keys compared.
constexpr const char* kProbeKey = "fuzz probe";

// Saves (a change that undoes itself makes the set dirty) and reads the file again.
void SaveAndReload() {
  PlayerPrefs::SetInt(kProbeKey, 1);
  PlayerPrefs::DeleteKey(kProbeKey);
  if (!PlayerPrefs::Save()) fuzzing::Fail("the preferences could not be saved");
  PlayerPrefs::Reload();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzzing::ClearScratchFolder();
  const std::string text(fuzzing::AsText(data, size));
  fuzzing::WriteScratchFile(PlayerPrefs::kFileName, text);
  PlayerPrefs::Reload();

  // The keys to ask for: those of the file when it is an object (the game asks by name).
  const engine::Json file = engine::Json::parse(text, nullptr, false);
  std::vector<std::string> keys{"IsFirst", "sound_on"};
  if (file.is_object())
    for (auto it = file.begin(); it != file.end(); ++it)
      if (it.key() != kProbeKey) keys.push_back(it.key());
  const auto kindOf = [&file](const std::string& key) {
    return file.is_object() && file.contains(key) ? file[key].type() : engine::Json::value_t::null;
  };

  std::vector<Values> before;
  for (const auto& key : keys) before.push_back(Read(key));

  SaveAndReload();
  for (size_t i = 0; i < keys.size(); ++i) {
    const Values after = Read(keys[i]);
    if (!(after == before[i]))
      fuzzing::Fail("a preference reads otherwise after a save",
                    Describe(keys[i], before[i]) + "\n" + Describe(keys[i], after));
  }

  // Written back as the game writes values it read: each one by its own kind.
  using Kind = engine::Json::value_t;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!before[i].has) continue;
    switch (kindOf(keys[i])) {
      case Kind::number_integer:
      case Kind::number_unsigned:
        PlayerPrefs::SetInt(keys[i], before[i].asInt);
        break;
      case Kind::number_float:
        PlayerPrefs::SetFloat(keys[i], before[i].asFloat);
        break;
      case Kind::string:
        PlayerPrefs::SetString(keys[i], before[i].asString);
        break;
      default:
        break;
    }
  }
  SaveAndReload();
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!before[i].has) continue;
    const Values after = Read(keys[i]);
    bool same = true;
    switch (kindOf(keys[i])) {
      case Kind::number_integer:
      case Kind::number_unsigned:
        same = after.asInt == before[i].asInt;
        break;
      case Kind::number_float:
        same = std::memcmp(&after.asFloat, &before[i].asFloat, sizeof(float)) == 0;
        break;
      case Kind::string:
        same = after.asString == before[i].asString;
        break;
      default:
        break;
    }
    if (!same)
      fuzzing::Fail("a preference written back as read reads otherwise",
                    Describe(keys[i], before[i]) + "\n" + Describe(keys[i], after));
  }
  return 0;
}
