#pragma once
// The game's one door to analytics: at start-up it waits for the SDK's dependency check, sets
// analytics up, hands the remote-configuration defaults over and starts one fetch. Everything
// else logs an event with MyFireBaseCore::LogEvent(name).
//
// Lives on the hidden object "MyFireBaseCore", created by its start-up hook and kept across scene
// loads.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/single_instance_component.h"
#include "engine/sdk/analytics_sdk.h"
#include "services/google_my_configs.h"

namespace engine {
class World;
}

namespace quillbox {

class MyFireBaseCore : public engine::SingleInstanceComponent<MyFireBaseCore> {
  QB_COMPONENT(MyFireBaseCore, engine::SingleInstanceComponent<MyFireBaseCore>)

 public:
  engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
  std::shared_ptr<const GoogleMyConfigs> myConfigs;

  // Start-up hook.
  static void Initialize(engine::World& world);
  // Logs the event `eve` (no parameters) to the analytics SDK and as a debug line. Works with or
  // without the instance, and before the dependency check has answered.
  static void LogEvent(std::string_view eve);
  void LogEventAnalytic(std::string_view eve) { LogEvent(eve); }

  // The set-up after a successful dependency check.
  void InitializeAnalytics();
  bool initialized() const { return initialized_; }

  void AnalyticsScore(std::int32_t score);
  void AnalyticsGroupJoin();
  void AnalyticsOnFailChallengeMode(std::int32_t level, std::int32_t times);
  void AnalyticsOnVictoryLevelUp(std::int32_t level);
  void ResetAnalyticsData();
  void DisplayAnalyticsInstanceId(std::function<void(std::string)> onDone);

 protected:
  void Start() override;

 private:
  void OnDependencyChecked(engine::DependencyStatus status);
  bool initialized_ = false;
};

}  // namespace quillbox
