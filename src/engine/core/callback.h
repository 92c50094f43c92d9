#pragma once
// Single-handler callback fields ("OnPlayerDead", "OnMoveCameraDone", ...).
//
// The rule: a callback that calls into a component is bound to it (or to any other Lifetime),
// and a bound callback does nothing once its owner is destroyed, so a stored callback never
// calls into a dead component. Binding is the easy spelling:
//   player->OnPlayerDead = engine::Bind(this, &Manager::OnPlayerDead);
//   tween.OnComplete(engine::Bind(this, [this, x] { OnStepDone(x); }));
// A lambda does not turn into a Callback by itself. A callback with no owner to outlive (a plain
// function, a test's counter) is spelled out: Callback<int>::Unguarded(f).

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

// A function guarded by an owner's life, as made by Bind: calling it does nothing once the
// owner is gone (or when there was none). Turns into a Callback (or any std::function) whose
// arguments the function takes.
template <class F>
class Guarded {
 public:
  Guarded(std::shared_ptr<detail::LifeToken> owner, F fn) : owner_(std::move(owner)), fn_(std::move(fn)) {}

  // False once the owner is gone.
  explicit operator bool() const { return owner_ && owner_->alive; }
  template <class... A>
  void operator()(A&&... args) const {
    if (*this) fn_(std::forward<A>(args)...);
  }

 private:
  template <class...>
  friend class Callback;
  std::shared_ptr<detail::LifeToken> owner_;
  F fn_;
};

template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT: `cb = nullptr` clears it

  // From Bind: a no-op once the owner is gone.
  template <class F, class = std::enable_if_t<std::is_invocable_v<const F&, Args...>>>
  Callback(Guarded<F> bound)  // NOLINT: the guarded form is the easy one
      : fn_(std::move(bound.fn_)), owner_(std::move(bound.owner_)), bound_(true) {}

  // A callback that no owner guards: for plain functions and tests.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
  static Callback Unguarded(F f) {
    Callback c;
    c.fn_ = std::move(f);
    return c;
  }

  // False when empty, or bound to an owner that is gone.
  explicit operator bool() const { return fn_ && (!bound_ || Alive()); }
  // Calls the function when there is one to call (see operator bool).
  void operator()(Args... args) const {
    if (*this) fn_(args...);
  }
  void Reset() {
    fn_ = nullptr;
    owner_.reset();
    bound_ = false;
  }

 private:
  bool Alive() const { return owner_ && owner_->alive; }
  std::function<void(Args...)> fn_;
  std::shared_ptr<detail::LifeToken> owner_;
  bool bound_ = false;
};

// A function (usually a lambda capturing `this`) guarded by `owner`'s life. A null owner gives a
// callback that never runs.
template <class Owner, class F, class = std::enable_if_t<!std::is_member_function_pointer_v<F>>>
Guarded<F> Bind(Owner* owner, F fn) {
  return Guarded<F>(owner ? owner->LifeTokenPtr() : nullptr, std::move(fn));
}

// A member function of `owner` (a component or any Lifetime), guarded by its life.
template <class Owner, class R, class Cls, class... Args>
auto Bind(Owner* owner, R (Cls::*method)(Args...)) {
  return Bind(owner, [owner, method](Args... a) { (owner->*method)(a...); });
}

}  // namespace engine
