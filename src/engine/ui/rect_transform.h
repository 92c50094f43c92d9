#pragma once
// A rectangle of the interface, laid out in its parent's rectangle. Anchors (fractions of the
// parent, from its bottom-left) fix the rectangle's corners to the parent; sizeDelta adds to the
// anchored size; anchoredPosition moves the pivot from the anchors' reference point. The
// rectangle lives on the object's Transform: its localPosition is the pivot point in the parent's
// rectangle space, so moving the Transform (tweens, code) moves the rectangle, and a parent that
// changes size carries its children with their anchors.
//
// Units are canvas units (reference pixels of the canvas, see canvas.h).

#include <array>
#include <cstdint>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
};

class RectTransform : public Component {
  QB_COMPONENT(RectTransform, Component)

 public:
  enum class Axis { Horizontal, Vertical };

  template <class V>
  void Fields(V& v) {
    Changed();  // a visitor may write the fields
    if (applied_) anchoredPosition_ = anchoredPosition();
    QB_FIELD(v, anchorMin_);
    QB_FIELD(v, anchorMax_);
    QB_FIELD(v, pivot_);
    QB_FIELD(v, sizeDelta_);
    QB_FIELD(v, anchoredPosition_);
  }

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  // Changing anchors or pivot keeps anchoredPosition and sizeDelta (the rectangle moves).
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    Changed();
  }
  void SetAnchoredPosition(Vector2 v);
  // Bottom-left and top-right corners relative to the anchor corners.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space (its pivot at the origin).
  Rect rect() const;
  Vector2 size() const;
  // Corners in world units (bottom-left, top-left, top-right, bottom-right).
  std::array<Vector3, 4> worldCorners() const;
  void GetWorldCorners(Vector3 corners[4]) const;
  // The same corners as screen points of the main camera (pixels, y up).
  std::array<Vector2, 4> screenCorners() const;
  // The screen rectangle that holds those corners (pixels from the bottom-left, y up).
  Rect screenRect() const;

  RectTransform* parentRect() const;
  // Brings the Transform up to date with the parent's current size (the layout pass and every
  // read do this).
  void Sync() const;
  // The same for a pass that walks down from the canvas with the parent's size at hand:
  // `parent` is parentRect() and `parentSize` its size() (zero without one). Returns size().
  Vector2 SyncBelow(const RectTransform* parent, Vector2 parentSize) const;

  // Counts the changes of every rectangle's own values (anchors, pivot, size, anchored
  // position), in every world; with the world's structureVersion() it tells the layout pass
  // that nothing it reads has changed.
  static std::uint64_t changes() { return changes_; }

 protected:
  void Awake() override { Sync(); }

 private:
  Vector2 AnchorReference() const;
  Vector2 AnchorReferenceIn(const RectTransform& parent, Vector2 parentSize) const;
  void SyncChain() const;
  void Reanchor(Vector2 anchored);
  static void Changed() { ++changes_; }

  static inline std::uint64_t changes_ = 0;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_{};  // as authored, until the rectangle is placed
  mutable Vector2 appliedReference_{};
  mutable const Transform* appliedParent_ = nullptr;
  mutable bool applied_ = false;
};

}  // namespace engine
