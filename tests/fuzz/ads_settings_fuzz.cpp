// The local ads settings file ("ads.json" in the data folder) as the program reads it at start
// (LocalAdsSettings::FromJsonText of the file's text): any file gives settings, never a crash
// or an exception. A setting other than its default comes from the file, within its range; a
// file of nothing but good values is read without an error; the settings read, written back as
// such a file, read again the same.

#include "engine/base/files.h"
#include "engine/sdk/local_ads_sdk.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SetUpGame();
  engine::Files::SetPersistentDataPath(fuzzing::ScratchFolder());
  return 0;
}

namespace {

using engine::Json;
using engine::LocalAdsSettings;

constexpr const char* kFileName = "ads.json";

LocalAdsSettings ReadFile(std::string& error) {
  const std::string path = engine::Files::Combine(engine::Files::persistentDataPath(), kFileName);
  const auto text = engine::Files::ReadAllText(path);
  if (!text) fuzzing::Fail("the settings file that is there was not read");
  try {
    return LocalAdsSettings::FromJsonText(*text, path, error);
  } catch (const std::exception& e) {
    fuzzing::Fail("reading the settings threw", e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzzing::ClearScratchFolder();
  fuzzing::WriteScratchFile(kFileName, fuzzing::AsText(data, size));
  std::string error;
  const LocalAdsSettings read = ReadFile(error);
  const Json settings = fuzzing::AdsSettingsFile(read);
  const Json defaults = fuzzing::AdsSettingsFile(LocalAdsSettings{});

  // What the file holds, to tell a setting taken from it from a default.
  const Json file = Json::parse(fuzzing::AsText(data, size), nullptr, false);
  for (auto it = settings.begin(); it != settings.end(); ++it) {
    const Json& value = it.value();
    const std::string what = it.key() + " = " + value.dump() + "\n" + error;
    if (value == defaults[it.key()]) continue;
    if (!file.is_object() || !file.contains(it.key())) fuzzing::Fail("a setting the file does not hold changed", what);
    if (it.key() == "rewardType") {
      if (value != file[it.key()]) fuzzing::Fail("the reward type is not the file's text", what);
      continue;
    }
    if (it.key() == "mode") continue;  // a name ModeName gave
    const double v = value.get<double>(), limit = it.key() == "rewardAmount" ? 1e6 : 3600;
    if (!(v >= 0 && v <= limit)) fuzzing::Fail("a setting out of its range was taken", what);
    const Json& given = file[it.key()];
    const double g = given.is_number() ? given.get<double>() : -1;
    const bool same = it.key() == "rewardAmount" ? g == v : g >= 0 && g <= limit && static_cast<float>(g) == v;
    if (!same) fuzzing::Fail("a setting is not the file's value", what);
  }
  if (read.closeAfterRewardSeconds != LocalAdsSettings{}.closeAfterRewardSeconds)
    fuzzing::Fail("a setting the file has no key for changed");

  // The settings as a file of good values: read without an error, to the same settings.
  fuzzing::WriteScratchFile(kFileName, settings.dump());
  std::string againError;
  const Json again = fuzzing::AdsSettingsFile(ReadFile(againError));
  if (!againError.empty()) fuzzing::Fail("the settings written back are refused", againError + "\n" + settings.dump());
  if (again != settings)
    fuzzing::Fail("the settings written back read otherwise", settings.dump() + "\n" + again.dump());
  return 0;
}
