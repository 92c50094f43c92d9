#pragma once
// A rectangle of `size` centred on the object's origin plus `offset`.

#include "engine/physics/collider_2d.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  QB_COMPONENT(BoxCollider2D, engine::Collider2D)

 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
  }

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    QB_FIELD(v, size_);
  }

 protected:
  void BuildShapes(ShapeList& out) const override { out.AddBox(offset(), size_); }

 private:
  Vector2 size_{1, 1};
};

}  // namespace engine
