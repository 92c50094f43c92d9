#pragma once
// Start-up hooks: run once, in registration order, before the first scene opens.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class World;

class StartupHooks {
 public:
  static void Register(std::string name, std::function<void(World&)> hook);
  // Runs every hook not yet run (each emits a "startup" trace event with its name).
  static void RunAll(World& world);
  static void ResetForTests();
  static std::vector<std::string> Names();
};

}  // namespace engine
