#pragma once
// What every content table shares: loading from a JSON asset with a check of its content, and
// the exactly-one-match lookup whose failure names the table and the key.
//
// A table type T declares Fields, a `std::string source` (its asset name, for messages) and
// `void Validate() const`, which throws engine::FieldError naming the file and the field.

#include <memory>
#include <string>
#include <vector>

#include "data/content_check.h"
#include "engine/base/files.h"
#include "engine/platform/resources.h"
#include "engine/serialization/fields.h"

namespace quillbox {

// A lookup that found no entry, or several, for a key that must exist once. Content is checked
// when it loads, so this means the asking code holds a key the table lacks.
class TableLookupError : public engine::FieldError {
 public:
  using engine::FieldError::FieldError;
};

// "DataBossAsset 'tables/DataBossAsset'", or the type alone for a table built in code.
inline std::string TableName(const char* type, const std::string& source) {
  return source.empty() ? std::string(type) : std::string(type) + " '" + source + "'";
}

template <class T, class Match>
const T& ExactlyOne(const std::vector<T>& list, Match match, const std::string& table, const std::string& key) {
  const T* found = nullptr;
  int count = 0;
  for (const T& entry : list) {
    if (!match(entry)) continue;
    if (!found) found = &entry;
    ++count;
  }
  if (count != 1)
    throw TableLookupError(table + ": " + (count == 0 ? "no entry" : std::to_string(count) + " entries") + " for " +
                           key + ", expected exactly one");
  return *found;
}

// "tables/DataBossAsset" reads tables/DataBossAsset.json. Null when the file is missing.
template <class T>
std::shared_ptr<T> LoadContentTable(const std::string& name, const std::string& path) {
  std::string file = path;
  if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
  auto text = engine::Files::ReadAllText(file);
  if (!text) return nullptr;
  return engine::ReadOutsideText(name, [&] {
    const engine::Json json = engine::ParseJson(*text, name);
    if (!json.is_object()) throw engine::FieldError(name + ": expected an object");
    auto table = std::make_shared<T>(engine::FromJson<T>(json, name));
    table->source = name;
    if constexpr (requires { table->Loaded(json); }) table->Loaded(json);  // a table's own step after reading
    table->Validate();
    return table;
  });
}

// A picture field names a sprite file ("sprites/star.svg"); empty means none.
inline void RequirePictureExists(const std::string& picture, const std::string& source, const std::string& field) {
  if (picture.empty() || engine::Files::Exists(engine::Resources::PathOf(picture))) return;
  FailContent(source, field, "no picture named '" + picture + "'");
}

// Raises a FieldError at the second entry with the same key.
template <class T, class Key>
void RequireUniqueKeys(const std::vector<T>& list, Key key, const std::string& source, const std::string& listName,
                       const char* keyName) {
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (key(list[k]) == key(list[i]))
        FailContent(source, listName + "[" + std::to_string(i) + "]." + keyName,
                    EnumText(key(list[i])) + " is listed twice (first at [" + std::to_string(k) + "])");
}

}  // namespace quillbox
