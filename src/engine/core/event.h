/*
 * Handlers live in a State that the Event owns, and a Subscription reaches it through a weak
 * pointer, so either side may go first. Subscribe appends a slot and Invoke walks the slots by
 * index. A removal during a dispatch just marks its slot, and the marked slots are erased when the
 * outermost dispatch ends. Nothing here locks, so an event and its subscriptions belong on one
 * thread.
 */
#pragma once
// Class-wide multicast events. Subscribing hands out a Subscription that unsubscribes itself when
// it goes away; (un)subscribing during a dispatch is safe: a handler removed mid-dispatch is not
// called again, one added mid-dispatch waits for the next dispatch.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
 public:
  Subscription() = default;
  // Cleared by hand because a moved-from std::function is left unspecified and might still look
  // active.
  Subscription(Subscription&& o) noexcept : unsubscribe_(std::move(o.unsubscribe_)) { o.unsubscribe_ = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      // Unsubscribes the handler held so far; overwriting the function alone would leave it
      // subscribed.
      Reset();
      unsubscribe_ = std::move(o.unsubscribe_);
      o.unsubscribe_ = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (unsubscribe_) {
      auto f = std::move(unsubscribe_);
      // Emptied before the call, so a Reset reached again from inside f finds nothing to do.
      unsubscribe_ = nullptr;
      f();
    }
  }
  bool Active() const { return static_cast<bool>(unsubscribe_); }

 private:
  template <class...>
  friend class Event;
  explicit Subscription(std::function<void()> f) : unsubscribe_(std::move(f)) {}
  std::function<void()> unsubscribe_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const std::uint64_t id = state_->nextId++;
    state_->slots.push_back({id, std::move(handler), false});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) s->Remove(id);
    });
  }

  void Invoke(Args... args) const {
    State& s = *state_;
    ++s.depth;
    // Taken once, so with 2 slots a handler added by the first lands at index 2 and is not
    // reached.
    const size_t count = s.slots.size();
    for (size_t i = 0; i < count && i < s.slots.size(); ++i) {
      if (s.slots[i].removed) continue;
      Handler h = s.slots[i].handler;  // copy: the slot list may grow while it runs
      h(args...);
    }
    // A nested Invoke leaves depth at 1 or more; compacting there would shift slots under the
    // outer loop's index.
    if (--s.depth == 0) s.Compact();
  }

  int HandlerCount() const {
    int n = 0;
    for (const auto& slot : state_->slots) n += slot.removed ? 0 : 1;
    return n;
  }

 private:
  struct Slot {
    std::uint64_t id;
    Handler handler;
    bool removed;
  };
  struct State {
    std::vector<Slot> slots;
    std::uint64_t nextId = 1;
    int depth = 0;
    void Remove(std::uint64_t id) {
      for (auto& slot : slots)
        if (slot.id == id) slot.removed = true;
      if (depth == 0) Compact();
    }
    void Compact() {
      std::erase_if(slots, [](const Slot& slot) { return slot.removed; });
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
