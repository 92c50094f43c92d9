#pragma once
// A capsule filling `size`: round ends across its length, which runs along `direction`. A
// capsule no longer than it is wide is a circle.

#include "engine/physics/collider_2d.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

enum class CapsuleDirection2D : int { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D : public Collider2D {
  QB_COMPONENT(CapsuleCollider2D, engine::Collider2D)

 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
  }
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction) {
    direction_ = direction;
    ShapeChanged();
  }

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    QB_FIELD(v, size_);
    QB_FIELD(v, direction_);
  }

 protected:
  void BuildShapes(ShapeList& out) const override {
    out.AddCapsule(offset(), size_, direction_ == CapsuleDirection2D::Vertical);
  }

 private:
  Vector2 size_{0.5f, 1};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
