// Remote configuration: the defaults built from the settings asset, fetched values checked at
// every read, and fetches that fail (no file, bad files, throttling) leaving the defaults.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "services/google_my_configs.h"
#include "services/my_remote_config_manager.h"
#include "support/local_services.h"

namespace quillbox {
namespace {

using engine::Debug;
using services_test::LocalServices;

// Every case below asks for this one name. The JSON texts spell it out again in full, so a change
// here has to be made in each of them too.
constexpr const char* kKey = "quillboxTrek_maxTimeToShowAds";

// The key is a plain int so that a case can pass a number the enum has no name for, such as 7. The
// default 0 is the key the test expects to find under kKey.
DictionaryBase Entry(TypeVarible kind, std::string value, int key = 0) {
  return {static_cast<KeyRemoteConfig>(key), kind, std::move(value)};
}

// Each case gives a fresh GoogleMyConfigs its own entries, builds the defaults once, and checks
// both the value under kKey and whether an error was logged.
TEST(RemoteDefaults, EachEntryIsReadForItsKindAndABadOneIsLeftOutAlone) {
  struct Case {
    const char* what;
    std::vector<DictionaryBase> entries;
    std::optional<engine::RemoteDefault> expected;  // the key's default, or none
    // Separate from `expected`, because a default can stand while another entry is reported: "1"
    // then "2" keeps 1 and still logs an error.
    bool error;
  };
  // The first usable entry wins, not the first listed: "x" then "5" gives 5. Numbers are expected
  // as std::int64_t even for FLOAT, so "2" gives the integer 2 and "2.5" gives no default.
  const Case cases[] = {
      {"INT 3", {Entry(TypeVarible::INT, "3")}, std::int64_t{3}, false},
      {"INT -7", {Entry(TypeVarible::INT, "-7")}, std::int64_t{-7}, false},
      {"INT beyond 32 bits", {Entry(TypeVarible::INT, "4294967297")}, std::nullopt, true},
      {"INT not a number", {Entry(TypeVarible::INT, "three")}, std::nullopt, true},
      {"INT empty", {Entry(TypeVarible::INT, "")}, std::nullopt, true},
      {"FLOAT written whole", {Entry(TypeVarible::FLOAT, "2")}, std::int64_t{2}, false},
      {"FLOAT with a fraction", {Entry(TypeVarible::FLOAT, "2.5")}, std::nullopt, true},
      {"BOOL true", {Entry(TypeVarible::BOOL, "true")}, true, false},
      {"BOOL True: refused, it is case-sensitive", {Entry(TypeVarible::BOOL, "True")}, std::nullopt, true},
      {"a kind with no name", {Entry(static_cast<TypeVarible>(6), "1")}, std::nullopt, true},
      {"STRING", {Entry(TypeVarible::STRING, "abc")}, std::string("abc"), false},
      {"listed twice: the first stays",
       {Entry(TypeVarible::INT, "1"), Entry(TypeVarible::INT, "2")},
       std::int64_t{1},
       true},
      {"a bad entry before a good one",
       {Entry(TypeVarible::INT, "x"), Entry(TypeVarible::INT, "5")},
       std::int64_t{5},
       true},
      {"a key with no name", {Entry(TypeVarible::INT, "1", 7)}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GoogleMyConfigs configs;
    configs.listRemoteConfig = c.entries;
    Debug::Capture log;
    RemoteDefaults defaults;
    ASSERT_NO_THROW(defaults = configs.defaultsRemoteConfig());
    if (c.expected) {
      // ASSERT rather than EXPECT: with the key missing, the at() below would throw instead of
      // failing with the case's name.
      ASSERT_TRUE(defaults.contains(kKey));
      EXPECT_EQ(defaults.at(kKey), *c.expected);
    } else {
      EXPECT_FALSE(defaults.contains(kKey));
    }
    // Looks at the last line alone, so the error has to be the last thing logged. The emptiness
    // check comes first because back() on an empty list is undefined.
    const bool logged = !log.lines().empty() && log.lines().back().level == engine::LogLevel::Error;
    EXPECT_EQ(logged, c.error);
  }
}

// Reads the real settings asset, so changing the threshold there means changing the 3 here.
TEST(RemoteDefaults, TheShippedSettingsGiveTheThreshold) {
  auto configs = GoogleMyConfigs::Load();
  ASSERT_NE(configs, nullptr);
  EXPECT_EQ(configs->defaultsRemoteConfig().at(kKey), engine::RemoteDefault(std::int64_t{3}));
}

// Defaults with the threshold 3, a fetch of `file` (empty: no remote source), the read.
struct Fetched {
  std::int32_t value;
  // Set by the word "Warning" in a line's text, not by the line's level.
  bool warned;
  std::vector<std::string> log;
};
// The SDK made here replaces the one LocalServices installed, so s.localRemote must not be used
// afterwards. The defaults go in before the fetch, and the drain lets the fetch's answer arrive
// before the value is read.
Fetched FetchAndRead(LocalServices& s, const std::string& file, bool throttled = false) {
  Debug::Capture log;
  engine::SetRemoteConfig(std::make_unique<engine::LocalRemoteConfigSdk>(file, 0.0f));
  // The cast holds because the line above has just installed a LocalRemoteConfigSdk. The limit
  // must be set before the fetch, and an hour ahead is far beyond the length of a test.
  if (throttled)
    static_cast<engine::LocalRemoteConfigSdk&>(engine::RemoteConfig())
        .SetThrottledUntil(engine::Clock::UtcNow() + std::chrono::hours(1));
  MyRemoteConfigManager::InitializeRemoteConfig({{kKey, std::int64_t{3}}});
  MyRemoteConfigManager::FetchDataAsync();
  engine::MainThreadQueue::Drain(0.0f);
  // The read comes before the log is copied, since a refused value is warned about when it is
  // read. Copying first would leave `warned` false.
  Fetched out{MyRemoteConfigManager::GetIntValue(kKey), false, {}};
  for (const auto& l : log.lines()) {
    out.log.push_back(l.text);
    if (l.text.find("Warning") != std::string::npos) out.warned = true;
  }
  (void)s;
  return out;
}

TEST(RemoteValues, AFetchedValueIsUsedOnlyWhenItIsAWhole32BitNumber) {
  struct Case {
    const char* file;
    std::int32_t expected;
    bool warned;
  };
  // The default 3 differs from every accepted value (0, -1 and 5), so a 3 shows that the fetched
  // one was not used. 2147483648 is 2^31, one past the largest 32-bit value, and
  // 18446744073709551615 is 2^64 - 1, which would turn into -1 if cut to 32 bits. A key that is
  // absent gives the default silently, while one present as null is warned about.
  const Case cases[] = {
      {R"({"quillboxTrek_maxTimeToShowAds": 0})", 0, false},
      {R"({"quillboxTrek_maxTimeToShowAds": -1})", -1, false},
      {R"({"quillboxTrek_maxTimeToShowAds": "5"})", 5, false},        // services send numbers as text too
      {R"({"quillboxTrek_maxTimeToShowAds": 4294967297})", 3, true},  // 2^32 + 1 must not become 1
      {R"({"quillboxTrek_maxTimeToShowAds": 2147483648})", 3, true},
      {R"({"quillboxTrek_maxTimeToShowAds": 1e300})", 3, true},
      {R"({"quillboxTrek_maxTimeToShowAds": 18446744073709551615})", 3, true},
      {R"({"quillboxTrek_maxTimeToShowAds": 2.5})", 3, true},
      {R"({"quillboxTrek_maxTimeToShowAds": true})", 3, true},
      {R"({"quillboxTrek_maxTimeToShowAds": "many"})", 3, true},
      {R"({"quillboxTrek_maxTimeToShowAds": null})", 3, true},
      {R"({"quillboxTrek_maxTimeToShowAds": {"value": 1}})", 3, true},
      {R"({"another_key": 9})", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Made anew for each case, so no value fetched by the case before can be read here.
    LocalServices s;
    const Fetched f = FetchAndRead(s, s.File("remote.json", c.file));
    EXPECT_EQ(f.value, c.expected);
    EXPECT_EQ(f.warned, c.warned);
  }
}

TEST(RemoteValues, AFetchThatFailsLeavesTheDefaultsAndSaysWhy) {
  struct Case {
    const char* what;
    std::optional<std::string> text;  // none: no file at that path
    bool noSource;
    bool throttled;
    const char* logged;
  };
  // The throttled case has a good file holding 0, so reading 3 shows that the file's value was not
  // applied.
  const Case cases[] = {
      {"no remote source", std::nullopt, true, false, "Fetch failed for unknown reason"},
      {"a missing file", std::nullopt, false, false, "cannot read"},
      {"not JSON", std::string("quillboxTrek_maxTimeToShowAds = 0"), false, false, "Fetch failed for unknown reason"},
      {"an empty file", std::string(""), false, false, "Fetch encountered an error."},
      {"an array", std::string("[0, 1]"), false, false, "holds no object of values"},
      {"a number", std::string("0"), false, false, "holds no object of values"},
      {"throttled", std::string(R"({"quillboxTrek_maxTimeToShowAds": 0})"), false, true, "Fetch throttled until "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocalServices s;
    std::string file;
    // With noSource the path stays empty. Otherwise a case without text gets a path in the fresh
    // folder where nothing was written.
    if (!c.noSource) file = c.text ? s.File("remote.json", *c.text) : s.dir.path() + "/absent.json";
    const Fetched f = FetchAndRead(s, file, c.throttled);
    EXPECT_EQ(f.value, 3) << "the default";
    bool found = false;
    for (const auto& l : f.log) found = found || l.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found) << c.logged;
  }
}

TEST(RemoteValues, ASuccessfulFetchAppliesAtOnceAndIsLogged) {
  LocalServices s;
  const Fetched f = FetchAndRead(s, s.File("remote.json", R"({"quillboxTrek_maxTimeToShowAds": 1})"));
  EXPECT_EQ(f.value, 1);
  bool loaded = false;
  // rfind with position 0 matches only at the start of the line; the time that follows differs
  // from run to run and is not compared.
  for (const auto& l : f.log) loaded = loaded || l.rfind("Remote data loaded and ready (last fetch time ", 0) == 0;
  EXPECT_TRUE(loaded);
  EXPECT_EQ(MyRemoteConfigManager::GetStringValue("absent_key"), "") << "no value anywhere";
  EXPECT_FALSE(MyRemoteConfigManager::GetBoolValue("absent_key"));
}

}  // namespace
}  // namespace quillbox
