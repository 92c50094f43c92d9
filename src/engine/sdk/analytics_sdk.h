#pragma once
// The analytics SDK as the game sees it: a dependency check that answers asynchronously (on the
// main thread), then events by name, with or without parameters, and a few settings.
//
// Analytics() is the SDK in use: the local one (local_analytics_sdk.h) unless a platform build
// or a test sets another.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* ToName(DependencyStatus status);

struct AnalyticsParameter {
  std::string name;
  std::variant<std::int64_t, std::string> value;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  // Answers once, on the main thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetUserId(const std::string& id) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
  virtual void ResetAnalyticsData() = 0;
  // Answers once, on the main thread.
  virtual void GetAnalyticsInstanceIdAsync(std::function<void(std::string)> onDone) = 0;
};

// Predefined names the SDK knows.
namespace analytics_names {
inline constexpr const char* kUserPropertySignUpMethod = "sign_up_method";
inline constexpr const char* kEventPostScore = "post_score";
inline constexpr const char* kParameterScore = "score";
inline constexpr const char* kEventJoinGroup = "join_group";
inline constexpr const char* kParameterGroupId = "group_id";
inline constexpr const char* kEventLevelUp = "level_up";
inline constexpr const char* kParameterLevel = "level";
}  // namespace analytics_names

AnalyticsSdk& Analytics();
void SetAnalytics(std::unique_ptr<AnalyticsSdk> sdk);

}  // namespace engine
