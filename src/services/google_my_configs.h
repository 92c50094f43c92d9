#pragma once
// The settings asset of the outside services ("tables/GoogleMyConfigs"): the ads SDK's ids, the
// banner switch and position, the request poll's period, and the remote-configuration defaults.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/resources.h"
#include "engine/sdk/ads_sdk.h"
#include "engine/sdk/remote_config_sdk.h"
#include "engine/serialization/fields.h"

namespace quillbox {

// The remote-configuration keys; the key text sent to the SDK is the value's name.
enum class KeyRemoteConfig : std::int32_t { quillboxTrek_maxTimeToShowAds = 0 };
// Empty for a number no key has.
std::string_view ToName(KeyRemoteConfig key);

// How a default's text is read.
enum class TypeVarible : std::int32_t { INT = 0, FLOAT = 1, BOOL = 2, STRING = 3 };

// One remote-configuration default, written as text in the asset.
struct DictionaryBase {
  KeyRemoteConfig Key = KeyRemoteConfig::quillboxTrek_maxTimeToShowAds;
  TypeVarible TypeV = TypeVarible::INT;
  std::string Value;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, Key);
    QB_FIELD(v, TypeV);
    QB_FIELD(v, Value);
  }
};

using RemoteDefaults = std::map<std::string, engine::RemoteDefault>;

struct GoogleMyConfigs {
  static constexpr const char* ASSET_NAME = "tables/GoogleMyConfigs";
  static constexpr const char* NamePlatform = "Google";
  static constexpr const char* Platform = "Android";

  float autoFeatchAfterTime = 7;  // seconds between two runs of the ad request poll
  bool isShowBanner = false;
  engine::AdPosition positionBanner = engine::AdPosition::Top;
  std::string appIdApp;
  std::string appIdBanner;
  std::string appIdInterstial;
  std::string appIdVideoReward;
  std::string appIdAppIos;  // the iOS set: not read
  std::string appIdBannerIos;
  std::string appIdInterstialIos;
  std::string appIdVideoRewardIos;
  std::string appIdEditor = "unused";
  std::string appIdUnexpected = "unexpected_platform";
  std::vector<DictionaryBase> listRemoteConfig;
  std::string source;  // asset name; not a field

  // The ids used on the platform whose ids the game reads.
  const std::string& AppIdApp() const { return appIdApp; }
  const std::string& AppIdBanner() const { return appIdBanner; }
  const std::string& AppIdInterstial() const { return appIdInterstial; }
  const std::string& AppIdVideoReward() const { return appIdVideoReward; }

  // The defaults as the remote-config SDK takes them, built anew from listRemoteConfig on every
  // call. An entry whose text does not read as its kind, whose key has no name, or whose key
  // came earlier in the list is left out with an error naming it; the others are kept.
  const RemoteDefaults& defaultsRemoteConfig() const;

  void Validate() const {}

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, autoFeatchAfterTime);
    QB_FIELD(v, isShowBanner);
    QB_FIELD(v, positionBanner);
    QB_FIELD(v, appIdApp);
    QB_FIELD(v, appIdBanner);
    QB_FIELD(v, appIdInterstial);
    QB_FIELD(v, appIdVideoReward);
    QB_FIELD(v, appIdAppIos);
    QB_FIELD(v, appIdBannerIos);
    QB_FIELD(v, appIdInterstialIos);
    QB_FIELD(v, appIdVideoRewardIos);
    QB_FIELD(v, appIdEditor);
    QB_FIELD(v, appIdUnexpected);
    QB_FIELD(v, listRemoteConfig);
  }

  // The asset, or null (with an error logged) when it is missing or broken: the services then run
  // on their built-in defaults.
  static std::shared_ptr<const GoogleMyConfigs> Load();

 private:
  mutable RemoteDefaults _defaultsRemoteConfig;
};

}  // namespace quillbox

namespace engine {
template <>
struct AssetLoader<quillbox::GoogleMyConfigs> {
  static std::shared_ptr<quillbox::GoogleMyConfigs> Load(const std::string& name, const std::string& path);
};
}  // namespace engine
