#pragma once
// Single-handler callback fields ("OnPlayerDead", "OnMoveCameraDone", ...). A callback bound to
// an owner does nothing once the owner is destroyed, so a stored callback never calls into a
// dead component.

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT
  // An unbound callback: for plain functions and tests.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
  Callback(F f) : fn_(std::move(f)) {}  // NOLINT

  // Bound to an owner: a no-op once the owner is gone.
  template <class Owner, class F>
  static Callback Bound(Owner* owner, F f) {
    Callback c(std::move(f));
    if (owner) c.owner_ = owner->LifeTokenPtr();
    c.bound_ = true;
    return c;
  }

  explicit operator bool() const { return fn_ && (!bound_ || Alive()); }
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

// Binds a member function of a component (or any Lifetime) as a callback.
template <class... Args, class Owner, class R, class Cls>
Callback<Args...> Bind(Owner* owner, R (Cls::*method)(Args...)) {
  return Callback<Args...>::Bound(owner, [owner, method](Args... a) { (owner->*method)(a...); });
}

}  // namespace engine
