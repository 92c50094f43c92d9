/*
 * Draws one frame of overlays into ImGui's background draw list, from what the window, its tool
 * and its canvas input hold at that moment. World points go through the main camera, so the guides
 * follow its zoom and movement, while line widths, dots and text offsets stay in pixels. Later
 * shapes paint over earlier ones: grid and bands first, then frame, movement paths, selection and
 * placing cross.
 */
#include "editor/canvas_guides.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "data/movement_settings.h"
#include "editor/level_checks.h"
#include "editor/level_editor_window.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace quillbox {

namespace {

// Red, green, blue and alpha: the fills and the grid have a low alpha so the level shows through
// them.
const ImU32 kFrameColor = IM_COL32(255, 255, 255, 230);
const ImU32 kSafeColor = IM_COL32(80, 220, 120, 40);
const ImU32 kSafeEdge = IM_COL32(80, 220, 120, 200);
const ImU32 kGridColor = IM_COL32(255, 255, 255, 28);
const ImU32 kSelectColor = IM_COL32(255, 200, 40, 255);
const ImU32 kBoxFill = IM_COL32(255, 200, 40, 40);
const ImU32 kPathColor = IM_COL32(255, 140, 40, 200);

}  // namespace

void DrawCanvasGuides(const LevelEditorWindow& window) {
  const engine::Camera* camera = engine::Camera::main();
  // Returns before the clip rectangle is pushed, so push and pop stay paired.
  if (!camera) return;
  ToolCreateLevel& tool = window.tool();
  const CanvasInput& canvas = window.canvas();
  const float gridSize = window.gridSize;
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  const float sh = static_cast<float>(engine::Screen::height());
  // World point to ImGui pixel. The camera counts y from the bottom and ImGui from the top: on a
  // screen 1080 high, 200 becomes 880.
  auto at = [&](float x, float y) {
    const engine::Vector3 s = camera->WorldToScreenPoint({x, y, 0});
    return ImVec2(s.x, sh - s.y);
  };
  const float hw = LevelChecks::kHalfWidth, hh = LevelEditorWindow::kScreenHalfHeight;
  // Zoomed in or moved, the guides stay out of the panels.
  const PanelRect area = window.canvasRect();
  draw->PushClipRect(ImVec2(area.x, area.y), ImVec2(area.x + area.w, area.y + area.h), true);
  // Lines closer than 6 pixels are left out: at 40 pixels per unit a grid of 0.1 gives 4 and is
  // hidden, 0.25 gives 10 and is drawn. The test also keeps a zero grid from the divisions below.
  if (window.snapToGrid && gridSize * window.pixelsPerUnit() >= 6) {
    // Whole multiples of the grid, where Snap puts things; counted out from the middle, so no
    // rounding piles up along the way or drops the line on the edge.
    const int linesX = static_cast<int>(std::floor(hw / gridSize + 1e-3f));
    // The small addition saves a quotient that came out just under a whole number: 4.9999 would
    // floor to 4, but 5.0009 gives 5.
    const int linesY = static_cast<int>(std::floor(hh / gridSize + 1e-3f));
    for (int i = -linesX; i <= linesX; ++i) {
      const float x = static_cast<float>(i) * gridSize;
      draw->AddLine(at(x, -hh), at(x, hh), kGridColor);
    }
    for (int i = -linesY; i <= linesY; ++i) {
      const float y = static_cast<float>(i) * gridSize;
      draw->AddLine(at(-hw, y), at(hw, y), kGridColor);
    }
  }
  // Where characters enter and leave: ground there, nothing deadly.
  const float safe = LevelChecks::kSafeEdge;
  draw->AddRectFilled(at(-hw, hh), at(-hw + safe, -hh), kSafeColor);
  draw->AddRectFilled(at(hw - safe, hh), at(hw, -hh), kSafeColor);
  draw->AddLine(at(-hw + safe, hh), at(-hw + safe, -hh), kSafeEdge, 1.5f);
  draw->AddLine(at(hw - safe, hh), at(hw - safe, -hh), kSafeEdge, 1.5f);
  const float font = ImGui::GetFontSize();
  // `p` is the text's upper left corner in pixels. The box is measured from the text and drawn
  // first, so it lies behind it.
  auto label = [&](ImVec2 p, const char* text) {
    const ImVec2 size = ImGui::CalcTextSize(text);
    draw->AddRectFilled(ImVec2(p.x - 4, p.y - 2), ImVec2(p.x + size.x + 4, p.y + size.y + 2), IM_COL32(20, 70, 40, 200),
                        3);
    draw->AddText(p, IM_COL32(210, 255, 220, 255), text);
  };
  label(ImVec2(at(-hw, hh).x + 8, at(-hw, hh).y + 6), "enter");
  label(ImVec2(at(hw - safe, hh).x + 8, at(hw - safe, hh).y + 6), "leave");
  // The screen's frame.
  draw->AddRect(at(-hw, hh), at(hw, -hh), kFrameColor, 0, 0, 2.0f);
  // Stands above the frame's corner, but is held inside the canvas when that corner is out of
  // view. Index 0 reads as level 1.
  draw->AddText(
      ImVec2(std::max(at(-hw, hh).x, area.x + 6), std::max(at(-hw, hh).y - font - 4, area.y + 4)), kFrameColor,
      (tool.nameLevel + (tool.indexLevelEditing >= 0 ? "  (level " + std::to_string(tool.indexLevelEditing + 1) + ")"
                                                     : "  (not in the list)"))
          .c_str());
  // Where each mover goes: a line from where it stands to the end of its first move.
  for (engine::GameObject* object : tool.ItemsInScene()) {
    const auto* movement = object->GetComponentInChildren<IMovementSettings>(true);
    if (!movement) continue;
    const JsAnimatorPosition m = movement->GetMovementSettings();
    const engine::Vector3 from = object->transform().localPosition();
    // Starts at the object, so a type without a case below leaves just a dot there. From x 2 with
    // a delta of 3, a move to the left ends at -1.
    engine::Vector3 to = from;
    switch (m.type) {
      case TypeMoveTransform::Move_Horizontal_To_Left:
        to.x -= m.delta;
        break;
      case TypeMoveTransform::Move_Vertical_To_Up:
        to.y += m.delta;
        break;
      case TypeMoveTransform::Move_Horizontal_To_Right:
        to.x += m.delta;
        break;
      case TypeMoveTransform::Move_Vertical_To_Bottom:
        to.y -= m.delta;
        break;
    }
    draw->AddLine(at(from.x, from.y), at(to.x, to.y), kPathColor, 2.0f);
    draw->AddCircleFilled(at(to.x, to.y), 4, kPathColor);
  }
  for (const engine::GameObject* object : canvas.SelectedObjects()) {
    const engine::Bounds b = CanvasInput::BoundsOf(*object);
    draw->AddRect(at(b.min().x, b.max().y), at(b.max().x, b.min().y), kSelectColor, 0, 0, 2.0f);
  }
  if (const auto box = canvas.selectionBox()) {
    const ImVec2 a = at(box->min().x, box->max().y), b = at(box->max().x, box->min().y);
    draw->AddRectFilled(a, b, kBoxFill);
    draw->AddRect(a, b, kSelectColor, 0, 0, 1.5f);
  }
  if (canvas.placing() >= 0 && !window.PointerOverPanels()) {
    engine::Vector3 p = CanvasInput::MouseWorld();
    // The same snapping as a placing click in CanvasInput::Update, so the cross shows where the
    // object will land.
    if (window.snapToGrid) p = {CanvasInput::Snap(p.x, gridSize), CanvasInput::Snap(p.y, gridSize), 0};
    const ImVec2 c = at(p.x, p.y);
    draw->AddCircle(c, 8, kSelectColor, 16, 2);
    draw->AddLine(ImVec2(c.x - 12, c.y), ImVec2(c.x + 12, c.y), kSelectColor);
    draw->AddLine(ImVec2(c.x, c.y - 12), ImVec2(c.x, c.y + 12), kSelectColor);
  }
  // The draw list is shared: a clip left on it would also cut what is drawn there later.
  draw->PopClipRect();
}

}  // namespace quillbox
