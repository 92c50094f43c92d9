#pragma once
// Handles that outlive their target. Every GameObject and Component owns a life token; a Ref
// shares it and reads as empty once the target is destroyed, so nothing ever dangles.
// Get() and the bool test are the way to ask; -> and * are for a target known to be there:
// on an empty Ref they stop the program with "Ref<Type>: target destroyed" (or "...: empty").

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {
struct LifeToken {
  bool alive = true;
};

// Reports the dereference of an empty Ref on stderr and aborts, in every build type.
// `hadTarget`: it pointed at something that has been destroyed since.
[[noreturn]] void RefDereferenceFailed(std::string_view typeName, bool hadTarget);
[[noreturn]] void RefDereferenceFailed(const std::type_info& type, bool hadTarget);
}  // namespace detail

// Base of everything a Ref can point at.
class Lifetime {
 public:
  Lifetime() : life_(std::make_shared<detail::LifeToken>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { life_->alive = false; }

  // False from the moment the World destroys it, though its memory may last to the frame's end.
  bool IsAlive() const { return life_->alive; }
  // Shared with every Ref to this target; outlives the target.
  const std::shared_ptr<detail::LifeToken>& LifeTokenPtr() const { return life_; }

 public:
  // Called by the World when the object is logically destroyed (before its memory goes).
  void Internal_MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<detail::LifeToken> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads naturally as "no target"
  Ref(T* target) {        // NOLINT: taking a handle from a live pointer is the common case
    if (target) {
      ptr_ = target;
      token_ = target->LifeTokenPtr();
    }
  }
  // Keeps knowing that a destroyed target was there.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.Get()), token_(other.token_) {}  // NOLINT

  // The target, or null once it is destroyed (or for a Ref that never had one).
  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  // The target, which must be alive; otherwise the program stops with a message.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Compare targets: two handles whose targets are gone are equal, and equal to null.
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  template <class>
  friend class Ref;

  T* Checked() const {
    if (T* target = Get()) [[likely]]
      return target;
    Fail();
  }
  [[noreturn]] void Fail() const {
    if constexpr (requires { T::StaticType()->name; })
      detail::RefDereferenceFailed(T::StaticType()->name, token_ != nullptr);
    else
      detail::RefDereferenceFailed(typeid(T), token_ != nullptr);
  }

  T* ptr_ = nullptr;
  std::shared_ptr<detail::LifeToken> token_;
};

}  // namespace engine
