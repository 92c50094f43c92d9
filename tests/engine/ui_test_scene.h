#pragma once
// Builds small interfaces in code for the interface tests.

#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ui_test {

class ScreenSize {
 public:
  ScreenSize(int w, int h) : w_(engine::Screen::width()), h_(engine::Screen::height()) {
    engine::Screen::SetSize(w, h);
  }
  ~ScreenSize() { engine::Screen::SetSize(w_, h_); }

 private:
  int w_, h_;
};

inline engine::GameObject* MakeCanvas(engine::World& world, const char* name = "Canvas") {
  engine::GameObject* g = world.CreateGameObject(name);
  g->AddComponent<engine::Canvas>();
  return g;
}

// A rectangle under `parent` with the given anchors, size and position (pivot in the middle).
inline engine::RectTransform* MakeRect(engine::World& world, engine::GameObject* parent, const char* name,
                                       engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 size,
                                       engine::Vector2 position, bool image = true) {
  engine::GameObject* g = world.CreateGameObject(name, &parent->transform());
  auto* rt = g->AddComponent<engine::RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  if (image) g->AddComponent<engine::Image>();
  return rt;
}

}  // namespace ui_test
