#pragma once
// Component types that scene and template files can name. Each type is registered once with
// its name; its Fields declaration (if it has one) serves loading and copying.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_copy.h"
#include "engine/serialization/fields.h"

namespace engine {

class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    const ComponentType* type = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, const Json&, ReadContext&)> read;
    std::function<Json(Component&, WriteContext&)> write;
    // A template reads each component once (`ready`) and copies it: which fields its Json
    // gives, and the copy of those onto a new component (see field_copy.h).
    std::function<std::vector<bool>(Component& ready, const Json&)> given;
    std::function<void(const Component& ready, Component& to, const std::vector<bool>& given, const Json&,
                       ReadContext&)>
        copy;
  };

  static ComponentRegistry& Global();

  template <class T>
  void Register(std::string name = std::string(T::StaticType()->name)) {
    Entry e;
    e.name = std::move(name);
    e.type = T::StaticType();
    e.create = [] { return std::make_unique<T>(); };
    e.read = [](Component& c, const Json& j, ReadContext& ctx) { ReadRecordFields(j, static_cast<T&>(c), ctx); };
    e.given = [](Component& ready, const Json& j) { return GivenFields(static_cast<T&>(ready), j); };
    e.copy = [](const Component& ready, Component& to, const std::vector<bool>& given, const Json& j,
                ReadContext& ctx) {
      CopyGivenFields(static_cast<const T&>(ready), static_cast<T&>(to), given, j, ctx);
    };
    e.write = [](Component& c, WriteContext& ctx) {
      Json j = Json::object();
      if constexpr (HasFields<T>) {
        JsonFieldWriter w(j, ctx);
        static_cast<T&>(c).Fields(w);
      }
      return j;
    };
    Add(std::move(e));
  }

  const Entry* Find(std::string_view name) const;
  const Entry* Find(const ComponentType* type) const;
  std::vector<std::string> Names() const;

 private:
  void Add(Entry e);
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<std::string, Entry*> byName_;
  std::unordered_map<const ComponentType*, Entry*> byType_;
};

}  // namespace engine
