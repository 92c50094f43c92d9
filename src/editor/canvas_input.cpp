#include "editor/canvas_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace quillbox {

namespace {

// A world coordinate as the status line shows it.
std::string Units(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

}  // namespace

float CanvasInput::Snap(float value, float grid) { return grid > 0 ? std::round(value / grid) * grid : value; }

engine::Bounds CanvasInput::BoundsOf(const engine::GameObject& object) {
  bool any = false;
  engine::Vector3 lo{}, hi{};
  for (const auto* r : object.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    const engine::Bounds b = r->bounds();
    if (b.size.x <= 0 && b.size.y <= 0) continue;
    const engine::Vector3 bl = b.min(), bh = b.max();
    lo = any ? engine::Vector3{std::min(lo.x, bl.x), std::min(lo.y, bl.y), 0} : bl;
    hi = any ? engine::Vector3{std::max(hi.x, bh.x), std::max(hi.y, bh.y), 0} : bh;
    any = true;
  }
  if (!any) {
    const engine::Vector3 p = object.transform().position();
    return {p, {0.5f, 0.5f, 0}};
  }
  return engine::Bounds::FromMinMax(lo, hi);
}

engine::Vector3 CanvasInput::MouseWorld() {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vector2 m = engine::Input::mousePosition();
  if (!camera) return {m.x, m.y, 0};
  engine::Vector3 p = camera->ScreenToWorldPoint({m.x, m.y, 0});
  p.z = 0;
  return p;
}

int CanvasInput::HitTest(engine::Vector3 p) const {
  const auto items = tool_.ItemsInScene();
  int best = -1;
  float bestArea = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const engine::Bounds b = BoundsOf(*items[i]);
    if (!b.Contains(p)) continue;
    // The smallest box under the pointer: a star in front of the ground is what is meant.
    const float area = b.size.x * b.size.y;
    if (best < 0 || area <= bestArea) {
      best = static_cast<int>(i);
      bestArea = area;
    }
  }
  return best;
}

engine::GameObject* CanvasInput::SelectedObject() const {
  const auto items = tool_.ItemsInScene();
  return selected_ >= 0 && selected_ < static_cast<int>(items.size()) ? items[static_cast<size_t>(selected_)] : nullptr;
}

void CanvasInput::KeepSelectionInScene() {
  // An object undone away is not selected; another in its place must not be (Delete would take it).
  if (selected_ >= static_cast<int>(tool_.ItemsInScene().size())) selected_ = -1;
}

void CanvasInput::DeleteSelection() {
  engine::GameObject* object = SelectedObject();
  if (!object) {
    tool_.text = "Delete: nothing is selected";
    return;
  }
  history_.Edit([&] { object->world().DestroyImmediate(object); });
  selected_ = -1;
}

void CanvasInput::Update(bool pointerFree, bool snap, float grid) {
  using engine::Input;
  if (Input::GetMouseButtonDown(0) && pointerFree) {
    const engine::Vector3 p = MouseWorld();
    if (placeKind_ >= 0) {
      const int kind = placeKind_;
      placeKind_ = -1;
      history_.Edit([&] {
        if (engine::GameObject* object = tool_.CreateNewObjectItemByType(kind)) {
          engine::Vector3 at = p;
          if (snap) at = {Snap(at.x, grid), Snap(at.y, grid), 0};
          object->transform().SetLocalPosition(at);
          selected_ = static_cast<int>(tool_.ItemsInScene().size()) - 1;
          tool_.text = "Placed " + object->name() + " at " + Units(at.x) + ", " + Units(at.y);
          engine::Trace::Emit("editor", {{"action", "place"}, {"kind", object->name()}, {"x", at.x}, {"y", at.y}});
        }
      });
      return;
    }
    selected_ = HitTest(p);
    if (engine::GameObject* object = SelectedObject()) {
      dragging_ = true;
      dragMoved_ = false;
      dragFrom_ = p;
      objectFrom_ = object->transform().localPosition();
      dragBefore_ = tool_.Capture();
    }
    return;
  }
  if (!dragging_) return;
  engine::GameObject* object = SelectedObject();
  if (!object) {
    dragging_ = false;
    return;
  }
  if (Input::GetMouseButton(0)) {
    engine::Vector3 delta = MouseWorld() - dragFrom_;
    if (snap) delta = {Snap(delta.x, grid), Snap(delta.y, grid), 0};
    if (delta.x != 0 || delta.y != 0 || dragMoved_) {
      object->transform().SetLocalPosition({objectFrom_.x + delta.x, objectFrom_.y + delta.y, objectFrom_.z});
      dragMoved_ = true;
    }
  } else {
    dragging_ = false;
    if (dragBefore_) history_.Commit(std::move(*dragBefore_));
    dragBefore_.reset();
    if (dragMoved_) {
      const engine::Vector3 at = object->transform().localPosition();
      tool_.text = "Moved " + object->name() + " to " + Units(at.x) + ", " + Units(at.y);
      engine::Trace::Emit("editor", {{"action", "move"}, {"item", selected_ + 1}, {"x", at.x}, {"y", at.y}});
    }
  }
}

}  // namespace quillbox
