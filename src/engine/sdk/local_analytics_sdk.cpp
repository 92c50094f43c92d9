/*
 * Records analytics events on the device instead of sending them: LogEvent mirrors an event in the
 * trace, then appends it to a size-capped file under the persistent data folder. Answers to
 * asynchronous calls go through MainThreadQueue, so a callback runs at a later drain and not
 * inside the call. The game reaches the SDK through Analytics(), which builds a local one on first
 * use unless SetAnalytics has installed another.
 */
#include "engine/sdk/local_analytics_sdk.h"

#include <filesystem>
#include <memory>

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/platform/trace.h"
#include "engine/sdk/main_thread_queue.h"
#include "engine/serialization/json.h"

namespace engine {

const char* ToName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

std::string LocalAnalyticsSdk::FilePath() { return Files::Combine(Files::persistentDataPath(), kFileName); }

void LocalAnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
  // The status is copied into the task, which therefore stays valid if this SDK is replaced before
  // the drain.
  MainThreadQueue::Post([status = status_, onDone = std::move(onDone)] {
    if (onDone) onDone(status);
  });
}

void LocalAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
  Trace::Emit("analytics_property", {{"name", name}, {"value", value}});
}

void LocalAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  Trace::Emit("analytics", {{"name", name}});
  // The trace has the event already; turning collection off, or having no data folder, stops only
  // the file.
  if (!collecting_ || Files::persistentDataPath().empty()) return;
  Json line = Json::object();
  line["time"] = Clock::ToFileTimeUtc(Clock::UtcNow());
  line["event"] = name;
  if (!parameters.empty()) {
    Json params = Json::object();
    // Each value keeps its own JSON kind; a parameter name given twice keeps the later value.
    for (const AnalyticsParameter& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    line["params"] = params;
  }
  const std::string text = line.dump() + "\n";
  const std::string path = FilePath();
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // With the default cap of 262144 bytes, a file of 262100 and a line of 60 make 262160, so the
  // file is moved aside first. A line that lands exactly on the cap still fits. When there is no
  // file yet, file_size sets ec and nothing is moved.
  if (!ec && size + text.size() > maxFileBytes_)
    Files::Move(path, Files::Combine(Files::persistentDataPath(), kOldFileName));
  // Appending one line: a crash loses at most that line, never the lines before it.
  if (!Files::AppendLine(path, text)) Debug::LogWarning("Analytics: the event " + name + " is lost");
}

void LocalAnalyticsSdk::ResetAnalyticsData() {
  // The error code overload keeps a failed removal from throwing; the result is ignored.
  std::error_code ec;
  std::filesystem::remove(FilePath(), ec);
  std::filesystem::remove(Files::Combine(Files::persistentDataPath(), kOldFileName), ec);
}

void LocalAnalyticsSdk::GetAnalyticsInstanceIdAsync(std::function<void(std::string)> onDone) {
  MainThreadQueue::Post([onDone = std::move(onDone)] {
    if (onDone) onDone("local-analytics-instance");
  });
}

namespace {
std::unique_ptr<AnalyticsSdk>& Current() {
  static std::unique_ptr<AnalyticsSdk> sdk;
  return sdk;
}
}  // namespace

AnalyticsSdk& Analytics() {
  auto& sdk = Current();
  if (!sdk) sdk = std::make_unique<LocalAnalyticsSdk>();
  return *sdk;
}

// Destroys the SDK in place, so references from Analytics() must not be kept across this call.
// Passing null makes the next Analytics() build a new local one.
void SetAnalytics(std::unique_ptr<AnalyticsSdk> sdk) { Current() = std::move(sdk); }

}  // namespace engine
