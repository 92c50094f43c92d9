/*
 * Keeps the process-wide table of component types, looked up by name or by type. Entries are added
 * but not removed, so pointers from Find last as long as the registry.
 */
#include "engine/core/component_registry.h"

#include <algorithm>

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(Entry e) {
  if (byName_.count(e.name)) return;  // registering twice is harmless
  // Allocated separately so that the maps' pointers survive growth of entries_. The keys below
  // come from owned, as e has been moved from.
  auto owned = std::make_unique<Entry>(std::move(e));
  byName_[owned->name] = owned.get();
  byType_[owned->type] = owned.get();
  entries_.push_back(std::move(owned));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const ComponentType* type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& e : entries_) names.push_back(e->name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
