#pragma once
// Geometry the colliders describe themselves with, free of Box2D: a collider lists its shapes
// in its own local space, and the physics system maps them into its body's space.

#include <vector>

#include "engine/base/math.h"

namespace engine {

class Transform;

// p -> ex * p.x + ey * p.y + t. Carries scale, mirroring and rotation of a transform chain.
struct Affine2D {
  Vector2 ex{1, 0};
  Vector2 ey{0, 1};
  Vector2 t{0, 0};

  Vector2 Apply(Vector2 p) const { return ex * p.x + ey * p.y + t; }
  Vector2 ApplyVector(Vector2 v) const { return ex * v.x + ey * v.y; }
  bool Near(const Affine2D& o, float eps) const;
};

// A body's place in the world: position and an angle in radians.
struct Pose2D {
  Vector2 position;
  float angle = 0;
};

// The 2D pose of a transform. The angle is read from its up vector, so a turn of 180 degrees
// about y (how characters face left) is a mirror of the shapes, not a rotation of the body.
Pose2D PoseOf(const Transform& t);
// Local space of `t` as seen from the frame `frame` (both in the world).
Affine2D LocalToFrame(const Transform& t, const Pose2D& frame);

class ShapeList {
 public:
  struct Circle {
    Vector2 center;
    float radius;
  };
  struct Polygon {
    std::vector<Vector2> points;  // convex, at most 8, any winding
  };
  // Two half circles joined by a box; keeps its round ends under non-uniform scale.
  struct Capsule {
    Vector2 center;
    Vector2 size;
    bool vertical;
  };

  void AddCircle(Vector2 center, float radius) { circles.push_back({center, radius}); }
  void AddPolygon(std::vector<Vector2> points) { polygons.push_back({std::move(points)}); }
  void AddBox(Vector2 center, Vector2 size);
  void AddCapsule(Vector2 center, Vector2 size, bool vertical) { capsules.push_back({center, size, vertical}); }

  std::vector<Circle> circles;
  std::vector<Polygon> polygons;
  std::vector<Capsule> capsules;
};

// Splits a simple polygon (any winding, convex or not) into convex pieces of at most 8 points:
// the polygon itself when it already is one, otherwise triangles. Degenerate input gives none.
std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& points);

}  // namespace engine
