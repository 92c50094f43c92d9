#pragma once
// A circle of `radius`; under a non-uniform scale it takes the larger of the two scales.

#include "engine/physics/collider_2d.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  QB_COMPONENT(CircleCollider2D, engine::Collider2D)

 public:
  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
  }

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    QB_FIELD(v, radius_);
  }

 protected:
  void BuildShapes(ShapeList& out) const override { out.AddCircle(offset(), radius_); }

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
