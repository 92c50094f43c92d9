// Values from outside files kept in their place: a long remote value is shortened where it is
// logged or traced, a remote source that is not a file fails the fetch at once, text after a NUL
// in the ads settings is reported, and the interstitial counter holds at the top of its range.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"
#include "services/google_ads_manager.h"
#include "services/my_remote_config_manager.h"
#include "support/local_services.h"

namespace quillbox {
namespace {

using engine::Debug;
using services_test::LocalServices;

constexpr const char* kKey = "quillboxTrek_maxTimeToShowAds";

void Fetch(const std::string& file) {
  engine::SetRemoteConfig(std::make_unique<engine::LocalRemoteConfigSdk>(file, 0.0f));
  MyRemoteConfigManager::InitializeRemoteConfig({{kKey, std::int64_t{3}}});
  MyRemoteConfigManager::FetchDataAsync();
  engine::MainThreadQueue::Drain(0.0f);
}

TEST(RemoteValuesFromOutside, ALongValueIsShortenedInTheLogAndTheTraceWithItsLength) {
  LocalServices s;
  const std::string huge(100000, 'x');
  Fetch(s.File("remote.json", std::string(R"({"quillboxTrek_maxTimeToShowAds": ")") + huge + "\"}"));
  std::vector<engine::Json> traced;
  engine::Trace::SetObserver([&](const engine::Json& line) { traced.push_back(line); });
  Debug::Capture log;
  log.quiet = true;
  EXPECT_EQ(MyRemoteConfigManager::GetIntValue(kKey), 3) << "not a number: the default";
  EXPECT_EQ(MyRemoteConfigManager::GetStringValue(kKey), huge) << "the value itself is whole";
  engine::Trace::SetObserver(nullptr);
  bool warned = false;
  for (const auto& l : log.lines()) {
    EXPECT_LT(l.text.size(), 400u);
    warned |= l.text.find("(100002 bytes)") != std::string::npos;
  }
  EXPECT_TRUE(warned);
  ASSERT_FALSE(traced.empty());
  const engine::Json& last = traced.back();
  EXPECT_LT(last["value"].get<std::string>().size(), 200u);
  EXPECT_EQ(last["length"], 100000);
}

TEST(RemoteValuesFromOutside, ASourceThatIsNotAFileFailsTheFetchAtOnceNamingIt) {
  LocalServices s;
  const std::string fifo = s.dir.path() + "/remote.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  Debug::Capture log;
  log.quiet = true;
  Fetch(fifo);  // no writer ever comes: the fetch must not wait for one
  EXPECT_EQ(MyRemoteConfigManager::GetIntValue(kKey), 3);
  EXPECT_TRUE(log.Contains(fifo + ": it is a FIFO (named pipe)"));
}

TEST(AdsSettingsFromOutside, TextAfterANulIsReported) {
  std::string error;
  const std::string text = std::string(R"({"mode": "nofill"})") + '\0' + R"({"mode": "fill"})";
  engine::LocalAdsSettings::FromJsonText(text, "ads.json", error);
  EXPECT_NE(error.find("ads.json: the text after the NUL byte at byte 18 is ignored"), std::string::npos) << error;
  engine::LocalAdsSettings::FromJsonText(R"({"mode": "nofill"})", "ads.json", error);
  EXPECT_EQ(error, "");
}

TEST(InterstitialCounter, HoldsAtTheTopOfItsRange) {
  LocalServices s(engine::LocalAdsSettings{}, {});
  engine::Files::SetPersistentDataPath(s.dir.path());
  engine::PlayerPrefs::Reload();
  testing_support::HeadlessWorld w{0.02f};
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  MyRemoteConfigManager::InitializeRemoteConfig({{kKey, std::int64_t{kTop}}});
  GoogleAdsManager::Initialize(w.world());
  GoogleAdsManager::SetCountToShowAd(kTop);
  GoogleAdsManager::Instance()->ShowInterstitial();  // count == threshold: not due, and no overflow
  EXPECT_EQ(GoogleAdsManager::CountToShowAd(), kTop);
  GoogleAdsManager::SetInstance(nullptr);
  engine::PlayerPrefs::Reload();
}

}  // namespace
}  // namespace quillbox
