/*
 * Measures the laid-out buttons and bars against the screen and the play area, and returns one
 * sentence per problem found. World heights go through the main camera and become boxes in screen
 * pixels, so they compare directly with the boxes of the UI parts. A missing camera, button or bar
 * ends the check early with a single line.
 */
#include "gameplay/hud_layout_check.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/hud_layout.h"

namespace quillbox {

namespace {

struct Box {
  float minX, minY, maxX, maxY;
  // The comparisons are strict, so boxes that merely share an edge do not overlap.
  bool Overlaps(const Box& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
  bool Inside(float w, float h) const { return minX >= 0 && minY >= 0 && maxX <= w && maxY <= h; }
};

Box ScreenBox(const engine::RectTransform& rect) {
  const engine::Rect r = rect.screenRect();
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// World heights as screen rows of the camera, over the given share of the width.
Box WorldBand(const engine::Camera& camera, float fromShare, float toShare, float lowY, float highY) {
  const float w = static_cast<float>(engine::Screen::width());
  // Only the row is taken from the camera; the columns come from the screen width. lowY must not
  // be above highY, or the box is inverted and Overlaps gives wrong answers.
  const float low = camera.WorldToScreenPoint({0, lowY, 0}).y;
  const float high = camera.WorldToScreenPoint({0, highY, 0}).y;
  return {w * fromShare, low, w * toShare, high};
}

constexpr float kKnightHeight = 1.3f;
constexpr float kHeldJump = 3.6f;  // feet above the road at the top of a held jump

std::string Describe(const Box& b) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f)-(%.1f, %.1f)", b.minX, b.minY, b.maxX, b.maxY);
  return text;
}

}  // namespace

std::vector<std::string> CheckHudLayout(const HudLayout& layout) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return {"no main camera"};
  if (!layout.buttonHold || !layout.buttonJump || !layout.levelBar || !layout.bossBar)
    return {"the layout lacks a button or a bar"};
  const float W = static_cast<float>(engine::Screen::width());
  const float H = static_cast<float>(engine::Screen::height());

  const float roadTop = HudLayout::kRoadTop;
  // The right quarter of the screen: at a width of 1920, x runs from 1440 to 1920.
  const Box roadAhead = WorldBand(*camera, 0.75f, 1.0f, roadTop - HudLayout::kRoadDepth, roadTop);
  // The jump height is measured at the feet, so the knight's height is added to reach the head:
  // 3.6 + 1.3 = 4.9 above the road.
  const Box knightPath = WorldBand(*camera, 0.0f, 1.0f, roadTop, roadTop + kHeldJump + kKnightHeight);
  // The first knight drops in at (0, 3): its column from there down to the road.
  const float halfKnight = 0.6f * W / HudLayout::kVisibleWidth;
  const float mid = camera->WorldToScreenPoint({0, 0, 0}).x;
  // Each WorldBand call lends one edge: the first the road's row, the second the row of the head
  // at the drop point, 3.0 + 1.3 = 4.3.
  const Box spawnColumn{mid - halfKnight, WorldBand(*camera, 0, 1, roadTop, 0).minY, mid + halfKnight,
                        WorldBand(*camera, 0, 1, 0, 3.0f + kKnightHeight).maxY};

  struct Named {
    const char* name;
    Box box;
  };
  // The order matters: the size checks below read Hold as parts[0] and Jump as parts[1].
  const Named parts[] = {{"Hold button", ScreenBox(*layout.buttonHold)},
                         {"Jump button", ScreenBox(*layout.buttonJump)},
                         {"level bar", ScreenBox(*layout.levelBar)},
                         {"boss bar", ScreenBox(*layout.bossBar)}};
  std::vector<std::string> problems;
  for (const Named& part : parts) {
    const std::string at = std::string(part.name) + " at " + Describe(part.box);
    // The four tests are independent, so one part can add several lines.
    if (!part.box.Inside(W, H)) problems.push_back(at + " is cut off by the screen's edge");
    if (part.box.Overlaps(roadAhead)) problems.push_back(at + " covers the road ahead " + Describe(roadAhead));
    if (part.box.Overlaps(knightPath)) problems.push_back(at + " covers the knight's path " + Describe(knightPath));
    if (part.box.Overlaps(spawnColumn)) problems.push_back(at + " covers the first spawn " + Describe(spawnColumn));
  }
  // Thumb-sized: never under a ninth of the short side on a phone-sized screen.
  const Box jump = parts[1].box, hold = parts[0].box;
  const float jumpHeight = jump.maxY - jump.minY;
  // Dividing by 9.5 leaves some slack below a ninth: with a short side of 1080 the limit is about
  // 113.7 pixels, not 120. Screens with a short side under 720 skip this test.
  if (std::min(W, H) >= 720 && jumpHeight < std::min(W, H) / 9.5f)
    problems.push_back("the Jump button is " + std::to_string(jumpHeight) +
                       " pixels tall, under a ninth of the screen");
  // Half a pixel of difference is tolerated, which absorbs float rounding in the layout.
  if (std::abs(jumpHeight - (hold.maxY - hold.minY)) > 0.5f)
    problems.push_back("the Jump and Hold buttons differ in height");
  return problems;
}

}  // namespace quillbox
