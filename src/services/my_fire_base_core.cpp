/*
 * Brings analytics up in stages: Initialize puts the component on a hidden, lasting object, and
 * Start loads the configs and asks the SDK for its dependency check. The answer reaches
 * OnDependencyChecked, which goes on only for Available, in the order analytics, remote-config
 * defaults, fetch. The event methods read no member and go straight to the SDK, so they do not
 * wait for that chain.
 */
#include "services/my_fire_base_core.h"

#include "engine/base/log.h"
#include "engine/core/callback.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "services/my_remote_config_manager.h"

namespace quillbox {

namespace names = engine::analytics_names;

void MyFireBaseCore::Initialize(engine::World& world) {
  engine::GameObject* g = world.CreateGameObject("MyFireBaseCore");
  SetInstance(g->AddComponent<MyFireBaseCore>());
  g->SetHidden(true);
  world.DontDestroyOnLoad(g);
}

void MyFireBaseCore::LogEvent(std::string_view eve) {
  engine::Analytics().LogEvent(std::string(eve));
  engine::Debug::Log("Analytics event: " + std::string(eve));
}

void MyFireBaseCore::Start() {
  engine::Debug::Log("Firebase: checking dependencies");
  // Loaded before the check is started, because OnDependencyChecked takes the remote-config
  // defaults from myConfigs.
  myConfigs = GoogleMyConfigs::Load();
  engine::Analytics().CheckAndFixDependenciesAsync(
      engine::Bind(this, [this](engine::DependencyStatus status) { OnDependencyChecked(status); }));
}

void MyFireBaseCore::OnDependencyChecked(engine::DependencyStatus status) {
  dependencyStatus = status;
  // With any other status the set-up ends here: the status stays readable in dependencyStatus,
  // initialized_ stays false, and no defaults are handed over or fetch started.
  if (status != engine::DependencyStatus::Available) {
    engine::Debug::LogError(std::string("Could not resolve all Firebase dependencies: ") + engine::ToName(status));
    return;
  }
  InitializeAnalytics();
  // Without loaded configs an empty map goes in, so reads of keys with no fetched value end in 0,
  // false or empty text.
  MyRemoteConfigManager::InitializeRemoteConfig(myConfigs ? myConfigs->defaultsRemoteConfig() : RemoteDefaults{});
  MyRemoteConfigManager::FetchDataAsync();
  engine::Debug::Log("Firebase: analytics and remote config set up");
}

void MyFireBaseCore::InitializeAnalytics() {
  engine::AnalyticsSdk& sdk = engine::Analytics();
  sdk.SetAnalyticsCollectionEnabled(true);
  sdk.SetUserProperty(names::kUserPropertySignUpMethod, GoogleMyConfigs::NamePlatform);
  sdk.SetUserId(GoogleMyConfigs::Platform);
  initialized_ = true;
}

void MyFireBaseCore::AnalyticsScore(std::int32_t score) {
  engine::Analytics().LogEvent(names::kEventPostScore, {{names::kParameterScore, std::int64_t{score}}});
}

void MyFireBaseCore::AnalyticsGroupJoin() {
  engine::Analytics().LogEvent(names::kEventJoinGroup, {{names::kParameterGroupId, std::string("spoon_welders")}});
}

void MyFireBaseCore::AnalyticsOnFailChallengeMode(std::int32_t level, std::int32_t times) {
  engine::Analytics().LogEvent("Lose", {{"Level", std::int64_t{level}}, {"TimesFail", std::int64_t{times}}});
}

void MyFireBaseCore::AnalyticsOnVictoryLevelUp(std::int32_t level) {
  engine::Analytics().LogEvent(names::kEventLevelUp, {{names::kParameterLevel, std::int64_t{level}}});
}

void MyFireBaseCore::ResetAnalyticsData() { engine::Analytics().ResetAnalyticsData(); }

void MyFireBaseCore::DisplayAnalyticsInstanceId(std::function<void(std::string)> onDone) {
  engine::Analytics().GetAnalyticsInstanceIdAsync(std::move(onDone));
}

}  // namespace quillbox
