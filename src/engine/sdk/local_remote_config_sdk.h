#pragma once
// The remote-configuration SDK that runs with no network: the "remote" values are a local JSON
// file, one object of key → value (--remote-config FILE). A fetch reads and parses the file on a
// worker thread and hands its completion to the main thread through MainThreadQueue, a fixed
// latency after the request. Without a file there is nothing to reach and the fetch fails; a file
// that cannot be read or is not a JSON object fails it too, with a warning; the defaults stay in
// force either way. Throttling can be switched on to see that path.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/sdk/remote_config_sdk.h"

namespace engine {

using ConfigValues = std::unordered_map<std::string, Json>;

class LocalRemoteConfigSdk : public RemoteConfigSdk {
 public:
  static constexpr float kFetchLatencySeconds = 0.25f;

  // `file` empty: no remote source.
  explicit LocalRemoteConfigSdk(std::string file = {}, float latencySeconds = kFetchLatencySeconds)
      : file_(std::move(file)), latency_(latencySeconds) {}
  ~LocalRemoteConfigSdk() override { *alive_ = false; }

  // The file the program was started with (--remote-config); read by the local SDK created on
  // first use.
  static std::string& DefaultFile();

  // Every fetch from now on is refused as throttled until `until`.
  void SetThrottledUntil(Instant until) { throttledUntil_ = until; }

  void SetDefaults(const std::map<std::string, RemoteDefault>& defaults) override;
  void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTaskStatus)> onDone) override;
  ConfigInfo Info() const override { return info_; }
  bool ActivateFetched() override;
  ConfigValue GetValue(const std::string& key) const override;

 private:
  std::string file_;
  float latency_;
  std::optional<Instant> throttledUntil_;
  Json defaults_ = Json::object();
  ConfigValues active_;
  ConfigValues fetched_;
  bool hasFetched_ = false;
  ConfigInfo info_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // checked by a fetch still on its way
};

}  // namespace engine
