/*
 * Resolves content names against a root folder and keeps loaded assets in one cache shared by the
 * whole program. The templates in the header call Find first and Store after a successful load.
 */
#include "engine/platform/resources.h"

#include <utility>

#include "engine/base/files.h"

namespace engine {

namespace {
std::string& RootSlot() {
  static std::string root;
  return root;
}
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& Cache() {
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
  return cache;
}
}  // namespace

// Cache keys hold names, not full paths, so entries from the old root would otherwise answer for
// the new one.
void Resources::SetRoot(std::string root) {
  RootSlot() = std::move(root);
  ClearCache();
}

const std::string& Resources::root() { return RootSlot().empty() ? Files::dataPath() : RootSlot(); }

std::string Resources::PathOf(std::string_view name) { return Files::Combine(root(), name); }

std::optional<std::string> Resources::LoadText(std::string_view name) { return Files::ReadAllText(PathOf(name)); }

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) {
  return Files::ListFiles(PathOf(folder), extension);
}

// Drops only the cache's own references; assets still held elsewhere stay alive.
void Resources::ClearCache() { Cache().clear(); }

// The type is part of the key, so Load's cast back from void is valid and one name can be cached
// as several types.
std::shared_ptr<const void> Resources::Find(std::type_index type, std::string_view name) {
  auto it = Cache().find({type, std::string(name)});
  return it == Cache().end() ? nullptr : it->second;
}

void Resources::Store(std::type_index type, std::string_view name, std::shared_ptr<const void> asset) {
  Cache()[{type, std::string(name)}] = std::move(asset);
}

}  // namespace engine
