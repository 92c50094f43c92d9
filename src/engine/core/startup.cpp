#include "engine/core/startup.h"

#include "engine/base/clock.h"
#include "engine/platform/trace.h"

namespace engine {

namespace {
struct Hook {
  std::string name;
  std::function<void(World&)> run;
  bool done = false;
};
std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}
}  // namespace

void StartupHooks::Register(std::string name, std::function<void(World&)> hook) {
  for (const auto& h : Hooks())
    if (h.name == name) return;
  Hooks().push_back({std::move(name), std::move(hook), false});
}

void StartupHooks::RunAll(World& world) {
  for (size_t i = 0; i < Hooks().size(); ++i) {
    if (Hooks()[i].done) continue;
    Hooks()[i].done = true;
    // The wall clock the run began with: with it, seed, frame times and input, the run can be played again.
    Trace::Emit("startup", {{"hook", Hooks()[i].name}, {"now", Clock::FormatUtc(Clock::UtcNow())}});
    auto run = Hooks()[i].run;
    run(world);
  }
}

void StartupHooks::ResetForTests() {
  for (auto& h : Hooks()) h.done = false;
}

std::vector<std::string> StartupHooks::Names() {
  std::vector<std::string> names;
  for (const auto& h : Hooks()) names.push_back(h.name);
  return names;
}

}  // namespace engine
