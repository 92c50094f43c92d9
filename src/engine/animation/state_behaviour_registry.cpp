/*
 * Keeps the registered behaviour types in one list for the whole process, each in its own heap
 * object, so pointers from Find stay valid while the list grows.
 */
#include "engine/animation/state_behaviour_registry.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::unique_ptr<StateBehaviourRegistry::Entry>>& Entries() {
  // Built on first use, so registering during static initialisation works too.
  static std::vector<std::unique_ptr<StateBehaviourRegistry::Entry>> entries;
  return entries;
}
}  // namespace

const StateBehaviourRegistry::Entry* StateBehaviourRegistry::Find(std::string_view name) {
  for (const auto& e : Entries())
    if (e->name == name) return e.get();
  return nullptr;
}

void StateBehaviourRegistry::Add(Entry e) {
  // Replaced in place: loaded controllers point at their entries.
  for (auto& existing : Entries())
    if (existing->name == e.name) {
      *existing = std::move(e);
      return;
    }
  Entries().push_back(std::make_unique<Entry>(std::move(e)));
}

}  // namespace engine
