#pragma once
// Listeners of an interface event (a button's click, a toggle's change). Listeners stay until
// RemoveAllListeners; adding or removing them while the event runs is safe. A listener that
// calls into a component should be bound to it (engine::Bind) so it does
// nothing once that component is gone.

#include <functional>
#include <vector>

#include "engine/core/event.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  void AddListener(std::function<void(Args...)> listener) {
    subscriptions_.push_back(event_.Subscribe(std::move(listener)));
  }
  void RemoveAllListeners() { subscriptions_.clear(); }
  void Invoke(Args... args) { event_.Invoke(args...); }
  int listenerCount() const { return event_.HandlerCount(); }

 private:
  Event<Args...> event_;
  std::vector<Subscription> subscriptions_;
};

}  // namespace engine
