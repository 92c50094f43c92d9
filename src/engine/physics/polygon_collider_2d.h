#pragma once
// An outline of points in the object's local space (moved by `offset`). It may be concave or
// have more than eight points: it is cut into convex pieces that act as one collider.

#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
  QB_COMPONENT(PolygonCollider2D, engine::Collider2D)

 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
  }

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    QB_FIELD(v, points_);
  }

 protected:
  void BuildShapes(ShapeList& out) const override {
    std::vector<Vector2> moved = points_;
    for (Vector2& p : moved) p += offset();
    for (auto& piece : ConvexPieces(moved)) out.AddPolygon(std::move(piece));
  }

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
