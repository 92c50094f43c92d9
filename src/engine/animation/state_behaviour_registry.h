#pragma once
// State behaviour types that controller files can name, registered once with their name
// (the class name unless given). Their Fields declaration, if any, reads their settings.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/state_machine_behaviour.h"
#include "engine/serialization/fields.h"

namespace engine {

class StateBehaviourRegistry {
 public:
  struct Entry {
    std::string name;
    std::function<std::unique_ptr<StateMachineBehaviour>()> create;
    std::function<void(StateMachineBehaviour&, const Json&, ReadContext&)> read;
  };

  template <class T>
  static void Register(std::string name = std::string(T::StaticType()->name)) {
    Entry e;
    e.name = std::move(name);
    e.create = [] { return std::make_unique<T>(); };
    e.read = [](StateMachineBehaviour& b, const Json& j, ReadContext& ctx) {
      ReadRecordFields(j, static_cast<T&>(b), ctx);
    };
    Add(std::move(e));
  }

  // Null when no type has that name.
  static const Entry* Find(std::string_view name);

 private:
  static void Add(Entry e);
};

}  // namespace engine
