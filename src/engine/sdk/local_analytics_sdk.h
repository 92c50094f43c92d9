#pragma once
// The analytics SDK that runs with no network: each event is one JSON line, {"time", "event"}
// (and "params" when there are some), appended to "analytics.jsonl" in the persistent data
// folder, and mirrored in the trace as an "analytics" event. The file is capped: once a line
// would take it past maxFileBytes, the old file becomes "analytics.1.jsonl" (replacing an older
// one) and a new file starts, so at most twice the cap stays on the device.

#include <cstddef>
#include <string>

#include "engine/sdk/analytics_sdk.h"

namespace engine {

class LocalAnalyticsSdk : public AnalyticsSdk {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kOldFileName = "analytics.1.jsonl";
  static constexpr std::size_t kDefaultMaxFileBytes = std::size_t{256} * 1024;

  explicit LocalAnalyticsSdk(std::size_t maxFileBytes = kDefaultMaxFileBytes,
                             DependencyStatus status = DependencyStatus::Available)
      : maxFileBytes_(maxFileBytes), status_(status) {}

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetUserId(const std::string& id) override { userId_ = id; }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;
  void ResetAnalyticsData() override;
  void GetAnalyticsInstanceIdAsync(std::function<void(std::string)> onDone) override;

  const std::string& userId() const { return userId_; }
  bool collecting() const { return collecting_; }
  static std::string FilePath();

 private:
  std::size_t maxFileBytes_;
  DependencyStatus status_;
  bool collecting_ = true;
  std::string userId_;
};

}  // namespace engine
