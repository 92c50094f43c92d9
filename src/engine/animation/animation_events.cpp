/*
 * Keeps one process-wide table from function name and component type to a callable. Registering
 * replaces a matching entry or appends one; sending collects the matching handlers of an object's
 * live components before it calls the first.
 */
#include "engine/animation/animation_events.h"

#include <vector>

#include "engine/core/game_object.h"

namespace engine {

namespace {
struct Receiver {
  std::string function;
  const ComponentType* type;
  std::function<void(Component&, int)> call;
};

// Built on first use, so registrations made during static initialization find it ready.
std::vector<Receiver>& Receivers() {
  static std::vector<Receiver> receivers;
  return receivers;
}
}  // namespace

void AnimationEvents::Add(std::string function, const ComponentType* type, std::function<void(Component&, int)> call) {
  for (Receiver& r : Receivers())
    if (r.function == function && r.type == type) {
      r.call = std::move(call);
      return;
    }
  Receivers().push_back({std::move(function), type, std::move(call)});
}

bool AnimationEvents::Send(GameObject& object, const std::string& function, int argument) {
  // Gathered first: a handler may add or destroy components.
  struct Call {
    Ref<Component> target;
    std::function<void(Component&, int)> call;
  };
  std::vector<Call> calls;
  for (const auto& c : object.components()) {
    if (!c || !c->IsAlive()) continue;
    for (const Receiver& r : Receivers())
      if (r.function == function && c->Type()->IsA(r.type)) {
        calls.push_back({Ref<Component>(c.get()), r.call});
        break;  // once per component, even if a base type has the name too
      }
  }
  // Each Ref is resolved just before its call, so a component destroyed by an earlier handler is
  // skipped, though the result stays true.
  for (const Call& c : calls)
    if (Component* target = c.target.Get()) c.call(*target, argument);
  return !calls.empty();
}

}  // namespace engine
