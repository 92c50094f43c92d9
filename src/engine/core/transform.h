#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.

#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class GameObject;
class Transform;

// Hears of the changes of the transforms it watches, so that it need not read them again and
// again to see whether they changed.
class TransformWatcher {
 public:
  // The transform's own values changed, or its parent did.
  virtual void TransformTouched(Transform& t) = 0;
  // The transform is being destroyed.
  virtual void TransformGone(Transform& t) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  ~Transform() {
    if (watcher_) watcher_->TransformGone(*this);
  }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    Touch();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
  }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z)); }

  Vector3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
  void SetPosition(Vector3 worldPosition);
  // The parent's rotation stands on the left, so the local one is applied first.
  Quaternion rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
  void SetRotation(Quaternion worldRotation);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
  // Product of the scales up the parent chain (rotation-free approximation, as 2D code expects).
  Vector3 lossyScale() const { return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_; }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
  // Scale, then rotate, then move: unrotated at x = 1 with scale 2, local x = 3 becomes 1 + 6 = 7.
  Vector3 TransformPoint(Vector3 local) const { return position() + rotation() * Vector3::Scale(lossyScale(), local); }
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const { return parent_; }
  // Re-parents, keeping the world pose when worldPositionStays is true.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // A bad index throws std::out_of_range; a negative one turns into a huge size_t and throws as
  // well.
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  // Refers to the live list, so re-parenting or reordering children while iterating it invalidates
  // the loop.
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or a path "a/b/c" of names.
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  // Bumped on every change of this transform's own values.
  unsigned version() const { return version_; }
  // At most one watcher a transform, told of every change of its version and of its end; null
  // stops it. A watcher that goes first sets null on what it watched.
  TransformWatcher* watcher() const { return watcher_; }
  void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }

 private:
  friend class GameObject;
  friend class World;
  void Touch() {
    ++version_;
    if (watcher_) watcher_->TransformTouched(*this);
  }

  GameObject* gameObject_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned version_ = 0;
  TransformWatcher* watcher_ = nullptr;
};

}  // namespace engine
