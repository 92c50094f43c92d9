/*
 * Converts anchors, pivot, size delta and anchored position into the Transform's local position,
 * and back. Sizes are worked out on demand by walking up the parents. Until a rectangle is first
 * applied, its stored anchored position counts; afterwards the Transform does, and the anchored
 * position is read as its distance from the last applied reference point. That reference must
 * therefore be brought up to date before the Transform is read or written, which is what the sync
 * methods do.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform* RectTransform::parentRect() const {
  const Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::size() const {
  if (!transform().parent())
    if (const Canvas* c = GetComponent<Canvas>()) return c->size();
  const RectTransform* p = parentRect();
  const Vector2 ps = p ? p->size() : Vector2{};
  // A parent 800 wide with anchors at 0.25 and 0.75 and a size delta of 20 gives 800 * 0.5 + 20 =
  // 420. Without a parent rectangle the size delta is the whole size.
  return Mul(ps, anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
  const Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* p = parentRect();
  return p ? AnchorReferenceIn(*p, p->size()) : Vector2{};
}

// Finds the point anchored positions are measured from, in the parent's space with its pivot at
// the origin. A parent 800 wide with pivot 0.5 starts at -400; anchors 0 and 1 with an own pivot
// of 0.25 give -400 + 200 = -200.
Vector2 RectTransform::AnchorReferenceIn(const RectTransform& parent, Vector2 parentSize) const {
  const Vector2 pmin = Mul(-parent.pivot(), parentSize);
  return pmin + Mul(parentSize, anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_));
}

void RectTransform::Sync() const {
  const RectTransform* p = transform().parent() ? parentRect() : nullptr;
  SyncBelow(p, p ? p->size() : Vector2{});
}

// Returns this rectangle's size, so a caller going down the tree can hand it to the children
// instead of having each walk up again.
Vector2 RectTransform::SyncBelow(const RectTransform* parentRt, Vector2 parentSize) const {
  Transform& t = transform();
  const Transform* parent = t.parent();
  if (!parent || !parentRt) {
    // Roots are placed by their canvas; a rectangle under a plain object keeps its Transform.
    const Canvas* canvas = parent ? nullptr : GetComponent<Canvas>();
    if (!applied_ && !parent && !canvas) {
      const Vector3 lp = t.localPosition();
      t.SetLocalPosition({anchoredPosition_.x, anchoredPosition_.y, lp.z});
    }
    // With a zero reference, the anchored position of such a rectangle is simply its local
    // position.
    appliedReference_ = {};
    appliedParent_ = parent;
    applied_ = true;
    if (canvas) return canvas->size();
    return Mul(Vector2{}, anchorMax_ - anchorMin_) + sizeDelta_;
  }
  const Vector2 ref = AnchorReferenceIn(*parentRt, parentSize);
  // The first pass places the rectangle from its stored position; later ones add only the
  // reference's change, so moves made through the Transform survive. A reference going from -50 to
  // -100 takes x from -30 to -80, still 20 from its anchor.
  const Vector3 lp = t.localPosition();
  if (!applied_) {
    t.SetLocalPosition({ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z});
  } else if (parent == appliedParent_ && !(ref == appliedReference_)) {
    // The parent changed size: the rectangle keeps its place relative to its anchors.
    t.SetLocalPosition({lp.x + ref.x - appliedReference_.x, lp.y + ref.y - appliedReference_.y, lp.z});
  }
  // A new parent keeps the Transform as SetParent left it.
  appliedReference_ = ref;
  appliedParent_ = parent;
  applied_ = true;
  return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectTransform::SyncChain() const {
  std::vector<const RectTransform*> chain;
  for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  // The canvas follows the camera; read now, the corners are where the camera stands now.
  if (Canvas* canvas = chain.back()->GetComponent<Canvas>()) canvas->SyncToCamera();
  // Runs from the topmost rectangle down, since a child's world position depends on its parents
  // being placed first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

Vector2 RectTransform::anchoredPosition() const {
  if (!applied_) return anchoredPosition_;
  // Without this, a parent resized since the last pass would leave an old reference to subtract.
  Sync();
  const Vector3 lp = transform().localPosition();
  return Vector2(lp.x, lp.y) - appliedReference_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Changed();
  anchoredPosition_ = v;
  if (!applied_) return;
  Sync();
  const Vector3 lp = transform().localPosition();
  transform().SetLocalPosition({appliedReference_.x + v.x, appliedReference_.y + v.y, lp.z});
}

// Keeps the anchored distance rather than the place: when the reference goes from -400 to 0, an
// anchored x of 10 moves the Transform from -390 to 10.
void RectTransform::Reanchor(Vector2 anchored) {
  Changed();
  anchoredPosition_ = anchored;
  if (!applied_) return;
  appliedReference_ = AnchorReference();
  const Vector3 lp = transform().localPosition();
  transform().SetLocalPosition({appliedReference_.x + anchored.x, appliedReference_.y + anchored.y, lp.z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
  const Vector2 a = anchoredPosition();
  anchorMin_ = v;
  Reanchor(a);
}

void RectTransform::SetAnchorMax(Vector2 v) {
  const Vector2 a = anchoredPosition();
  anchorMax_ = v;
  Reanchor(a);
}

void RectTransform::SetPivot(Vector2 v) {
  const Vector2 a = anchoredPosition();
  pivot_ = v;
  Reanchor(a);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vector2::one() - pivot_); }

// Moves the lower-left corner and leaves the upper-right one. With size delta 100, pivot 0.5 and
// anchored position 0, an offset of 10 gives size delta 90 and position 5, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  Changed();
  SetAnchoredPosition(anchoredPosition() + Mul(offset, Vector2::one() - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  Changed();
  SetAnchoredPosition(anchoredPosition() + Mul(offset, pivot_));
}

// Solves size() for the size delta: 500 wanted in a parent 800 wide with anchors 0 and 0.5 gives
// 500 - 400 = 100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
  Changed();
  const RectTransform* p = parentRect();
  const Vector2 ps = p ? p->size() : Vector2{};
  if (axis == Axis::Horizontal)
    sizeDelta_.x = value - ps.x * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = value - ps.y * (anchorMax_.y - anchorMin_.y);
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
  SyncChain();
  const Rect r = rect();
  const Transform& t = transform();
  // Corners run lower-left, upper-left, upper-right, lower-right.
  return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  const auto c = worldCorners();
  for (int i = 0; i < 4; ++i) corners[i] = c[static_cast<size_t>(i)];
}

std::array<Vector2, 4> RectTransform::screenCorners() const {
  const auto c = worldCorners();
  const CameraView view = Canvas::UiView();
  std::array<Vector2, 4> out;
  for (size_t i = 0; i < 4; ++i) {
    const Vector3 s = view.WorldToScreenPoint(c[i]);
    out[i] = {s.x, s.y};
  }
  return out;
}

Rect RectTransform::screenRect() const {
  const auto corners = screenCorners();
  // Takes the extremes of all four corners, so a rotated rectangle yields the upright box around
  // it.
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
