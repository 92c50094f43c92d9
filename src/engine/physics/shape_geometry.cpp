/*
 * Works out where collider shapes sit relative to a body and cuts outlines into convex pieces.
 * PoseOf reduces a transform to a position and angle, and LocalToFrame expresses a transform's
 * local axes and origin in such a frame. ConvexPieces cleans an outline and turns it
 * counter-clockwise first, because the corner and triangle tests it then uses read the sign of a
 * cross product.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

Vector2 Rotate(Vector2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float SignedArea(const std::vector<Vector2>& p) {
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) area += Cross(p[i], p[(i + 1) % p.size()]);
  return area * 0.5f;
}

bool IsConvexCcw(const std::vector<Vector2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if (Cross(b - a, c - b) < 0) return false;
  }
  return true;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so an ear that merely
// touches another corner is refused.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

}  // namespace

bool Affine2D::Near(const Affine2D& o, float eps) const {
  auto near = [eps](Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; };
  return near(ex, o.ex) && near(ey, o.ey) && near(t, o.t);
}

Pose2D PoseOf(const Transform& t) {
  const Vector3 p = t.position();
  const Vector3 up = t.rotation() * Vector3::up();
  // A turn by r takes up (0, 1) to (-sin r, cos r), hence the minus: up (-1, 0) gives atan2(1, 0),
  // a quarter turn counter-clockwise.
  return {{p.x, p.y}, std::atan2(-up.x, up.y)};
}

Affine2D LocalToFrame(const Transform& t, const Pose2D& frame) {
  const Quaternion r = t.rotation();
  const Vector3 s = t.lossyScale();
  const Vector3 ex = r * Vector3(s.x, 0, 0);
  const Vector3 ey = r * Vector3(0, s.y, 0);
  const Vector3 o = t.position();
  Affine2D a;
  // The axes are directions, so only the frame's angle is undone; the origin also loses the
  // frame's position, and must do so before it is turned back.
  a.ex = Rotate({ex.x, ex.y}, -frame.angle);
  a.ey = Rotate({ey.x, ey.y}, -frame.angle);
  a.t = Rotate(Vector2{o.x, o.y} - frame.position, -frame.angle);
  return a;
}

void ShapeList::AddBox(Vector2 center, Vector2 size) {
  const Vector2 h = size * 0.5f;
  AddPolygon({center + Vector2{-h.x, -h.y}, center + Vector2{h.x, -h.y}, center + Vector2{h.x, h.y},
              center + Vector2{-h.x, h.y}});
}

std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& points) {
  // Drop repeated points (also the closing copy of the first one).
  std::vector<Vector2> p;
  for (Vector2 v : points)
    if (p.empty() || (v - p.back()).SqrMagnitude() > 1e-12f) p.push_back(v);
  while (p.size() > 1 && (p.front() - p.back()).SqrMagnitude() <= 1e-12f) p.pop_back();
  if (p.size() < 3) return {};
  const float area = SignedArea(p);
  if (std::fabs(area) < 1e-9f) return {};
  if (area < 0) std::reverse(p.begin(), p.end());
  if (p.size() <= 8 && IsConvexCcw(p)) return {p};

  // Ear clipping.
  std::vector<std::vector<Vector2>> out;
  std::vector<size_t> idx(p.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < 4 * p.size()) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero:
      // with 5 corners left, i = 0 gives idx[4].
      const size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      const Vector2 a = p[ia], b = p[ib], c = p[ic];
      if (Cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t k : idx)
        if (k != ia && k != ib && k != ic && InTriangle(p[k], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      out.push_back({a, b, c});
      // Only the index goes, p stays whole. The neighbours now form new corners, so the search
      // starts again from the first one.
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting outline: keep what could be cut
  }
  // Each clip removes one corner, so a fully cut outline of 6 points gives 3 ears and this last
  // triangle, unless it is flat.
  if (idx.size() == 3) {
    std::vector<Vector2> last{p[idx[0]], p[idx[1]], p[idx[2]]};
    if (std::fabs(SignedArea(last)) > 1e-9f) out.push_back(std::move(last));
  }
  return out;
}

}  // namespace engine
