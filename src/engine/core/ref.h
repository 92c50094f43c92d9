#pragma once
// Handles that outlive their target. Every GameObject and Component owns a life token; a Ref
// shares it and reads as empty once the target is destroyed, so nothing ever dangles.

#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
struct LifeToken {
  bool alive = true;
};
}  // namespace detail

// Base of everything a Ref can point at.
class Lifetime {
 public:
  Lifetime() : life_(std::make_shared<detail::LifeToken>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { life_->alive = false; }

  bool IsAlive() const { return life_->alive; }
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
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::LifeToken> token_;
};

}  // namespace engine
