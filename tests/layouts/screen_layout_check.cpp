/*
 * Measures the interface as it would be drawn and puts into words what does not fit, is cut off or
 * collides. WalkScreen lays the interface out, then a Walk visits the canvases in their order,
 * parents before children, and gathers screen boxes for the texts and buttons it finds shown. What
 * is wrong with a single text is noted during that walk; ScreenProblems then compares the gathered
 * elements pair by pair, while BareTextsOver tests the texts against an area. The visiting order
 * matters, because a full-screen backdrop drops the elements gathered before it.
 */
#include "layouts/screen_layout_check.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/render/font_library.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace layout_check {

namespace {

using engine::Vector2;

struct Box {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  // Overlapping by more than a pixel each way: touching edges do not count.
  bool Overlaps(const Box& o) const {
    // Spans 0..10 and 9..20 share 10 - 9 = 1 pixel, which is not more than 1, so they pass; spans
    // that lie apart give a negative number.
    return std::min(maxX, o.maxX) - std::max(minX, o.minX) > 1 && std::min(maxY, o.maxY) - std::max(minY, o.minY) > 1;
  }
  bool Holds(const Box& o) const {
    // One pixel of slack on each side absorbs rounding: 0..100 still holds -1..101.
    return o.minX >= minX - 1 && o.minY >= minY - 1 && o.maxX <= maxX + 1 && o.maxY <= maxY + 1;
  }
};

std::string Describe(const Box& b) {
  char s[96];
  std::snprintf(s, sizeof s, "(%.0f, %.0f)-(%.0f, %.0f)", b.minX, b.minY, b.maxX, b.maxY);
  return s;
}

std::string PathOf(const engine::GameObject& g) {
  std::string path = g.name();
  for (const engine::Transform* t = g.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A point of the rectangle's local space on the screen, through its four screen corners.
Vector2 OnScreen(const std::array<Vector2, 4>& c, const engine::Rect& r, float x, float y) {
  // The point becomes a fraction of the rectangle, so x = 0 in a rectangle from -50 and 100 wide
  // gives u = 0.5. An empty side gives 0 instead of a division by zero.
  const float u = r.width > 0 ? (x - r.x) / r.width : 0, v = r.height > 0 ? (y - r.y) / r.height : 0;
  const Vector2 right{c[3].x - c[0].x, c[3].y - c[0].y}, up{c[1].x - c[0].x, c[1].y - c[0].y};
  return {c[0].x + right.x * u + up.x * v, c[0].y + right.y * u + up.y * v};
}

Box Around(std::initializer_list<Vector2> points) {
  // Starts inside out, so the first point sets all four edges.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vector2 p : points) {
    b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
    b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}

// The upright box around the four corners; for a rotated rectangle it is larger than the rectangle
// itself.
Box ScreenBox(const engine::RectTransform& rect) {
  const auto c = rect.screenCorners();
  return Around({c[0], c[1], c[2], c[3]});
}

bool Shown(const engine::GameObject& g) {
  if (!g.activeInHierarchy()) return false;
  for (const engine::Transform* t = &g.transform(); t; t = t->parent()) {
    const engine::Vector3 s = t->localScale();
    // A scale near zero on either axis, here or on any ancestor, leaves nothing to see even though
    // the object is active.
    if (std::abs(s.x) < 1e-3f || std::abs(s.y) < 1e-3f) return false;
    if (const auto* group = t->gameObject().GetComponent<engine::CanvasGroup>())
      if (group->alpha <= 0.01f) return false;
  }
  return true;
}

struct Element {
  const engine::GameObject* object;
  Box box;  // on screen: the drawn text, or the button's rectangle
  bool isText;
  std::string name;
  bool onPicture = false;  // drawn on a picture of the display that holds it
};

// Strict: an object does not count as its own ancestor.
bool IsAncestor(const engine::GameObject& a, const engine::GameObject& b) {
  for (const engine::Transform* t = b.transform().parent(); t; t = t->parent())
    if (&t->gameObject() == &a) return true;
  return false;
}

// The nearest picture the text is drawn on: an ancestor's image with a sprite.
const engine::RectTransform* PictureUnder(const engine::GameObject& g) {
  // Starts at the parent, so an image on the text's own object is not taken for the picture under
  // it.
  for (const engine::Transform* t = g.transform().parent(); t; t = t->parent()) {
    const auto* image = t->gameObject().GetComponent<engine::Image>();
    if (image && image->enabled() && image->sprite) return t->gameObject().GetComponent<engine::RectTransform>();
  }
  return nullptr;
}

class Walk {
 public:
  std::vector<Element> elements;
  std::vector<Element> texts;  // every one, the covered ones too
  std::vector<std::string> problems;
  std::vector<Box> pictures;  // drawn so far
  float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());

  void Visit(const engine::GameObject& g) {
    if (!g.activeSelf()) return;
    if (Shown(g)) {
      // Must come before the object's own text and button are added: a backdrop clears what came
      // earlier, not what it carries itself.
      Backdrop(g);
      if (const auto* text = g.GetComponent<engine::Text>(); text && text->enabled()) AddText(g, *text);
      if (const auto* button = g.GetComponent<engine::Button>(); button && button->enabled())
        if (const auto* rect = g.GetComponent<engine::RectTransform>())
          elements.push_back({&g, ScreenBox(*rect), false, PathOf(g)});
    }
    for (const engine::Transform* child : g.transform().children()) Visit(child->gameObject());
  }

 private:
  // A plain picture over the whole screen hides everything drawn before it.
  void Backdrop(const engine::GameObject& g) {
    const auto* image = g.GetComponent<engine::Image>();
    const auto* rect = g.GetComponent<engine::RectTransform>();
    if (!image || !image->enabled() || !rect || image->color.a < 0.3f) return;
    const Box b = ScreenBox(*rect);
    pictures.push_back(b);
    // Only elements is cleared; texts and pictures keep what they had, as BareTextsOver still
    // needs the covered ones.
    if (b.minX <= 1 && b.minY <= 1 && b.maxX >= W - 1 && b.maxY >= H - 1) elements.clear();
  }

  void AddText(const engine::GameObject& g, const engine::Text& text) {
    const auto* rect = g.GetComponent<engine::RectTransform>();
    if (!rect || text.text.empty() || text.fontSize <= 0 || text.color.a <= 0.01f) return;
    const engine::Rect r = rect->rect();
    const auto c = rect->screenCorners();
    const float boxH = Distance(c[0], c[1]), boxW = Distance(c[0], c[3]);
    // The scale below divides by the height, so an empty rectangle has to leave here.
    if (r.height <= 0 || r.width <= 0) return;
    // As the text draws itself: its size in pixels, never under the readable floor.
    const float ppu = boxH / r.height;
    // A size of 20 in a box 50 units high drawn 25 pixels high becomes 10 pixels, or the floor if
    // that is larger. With the floor in force a text can outgrow a box that shrinks with the
    // screen.
    const int pixels = std::max(static_cast<int>(std::lround(text.fontSize * ppu)), engine::Text::kMinReadablePixels);
    const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(r.width * ppu))) : 0;
    SDL_Surface* s =
        engine::FontLibrary::Render(text.text, pixels, text.bold, wrapWidth, engine::AlignmentOf(text.alignment));
    if (!s) {
      problems.push_back(PathOf(g) + ": the text cannot be drawn");
      return;
    }
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    // Only the size of the rendered surface is wanted; it is copied out first because the surface
    // cannot be read once freed.
    SDL_FreeSurface(s);
    const std::string name = PathOf(g) + " \"" + text.text + "\"";
    char size[160];
    std::snprintf(size, sizeof size, " is %.0fx%.0f pixels at %d px in a box of %.0fx%.0f", w, h, pixels, boxW, boxH);
    if (w > boxW + 1 || h > boxH + 1) problems.push_back(name + size);
    const engine::Vector2 f = engine::AnchorFraction(text.alignment);
    const float lw = w / ppu, lh = h / ppu;
    // Back in local units, the alignment shares out the spare room: a text 40 wide centred in a
    // box of 100 starts 30 in. One 140 wide starts at -20 and sticks out equally on both sides.
    const float x = r.x + (r.width - lw) * f.x, y = r.y + (r.height - lh) * f.y;
    const Box drawn = Around(
        {OnScreen(c, r, x, y), OnScreen(c, r, x + lw, y), OnScreen(c, r, x, y + lh), OnScreen(c, r, x + lw, y + lh)});
    if (!Box{0, 0, W, H}.Holds(drawn))
      problems.push_back(name + " at " + Describe(drawn) + " is cut by the screen's edge");
    if (const engine::RectTransform* picture = PictureUnder(g))
      if (!ScreenBox(*picture).Holds(drawn))
        problems.push_back(name + " at " + Describe(drawn) + " runs past " + PathOf(picture->gameObject()) + " " +
                           Describe(ScreenBox(*picture)));
    // One picture visited so far has to hold the whole text; two that cover it only together do
    // not count. It need not be an ancestor.
    const bool onPicture =
        std::any_of(pictures.begin(), pictures.end(), [&drawn](const Box& p) { return p.Holds(drawn); });
    elements.push_back({&g, drawn, true, name, onPicture});
    texts.push_back(elements.back());
  }
};

Walk WalkScreen(engine::UiSystem& ui) {
  // Layout comes first, since the walk reads the corners of the rectangles as they stand.
  ui.Layout();
  Walk walk;
  for (const engine::Canvas* canvas : ui.CanvasOrder()) walk.Visit(canvas->gameObject());
  return walk;
}

// Compares characters, not path segments, so the prefix "Canvas/Menu" also matches
// "Canvas/MenuInventory".
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool MayOverlap(const Element& a, const Element& b, const Allowed& allowed) {
  // Also lets through a text and a button on one and the same object, which IsAncestor does not
  // catch.
  if (a.isText != b.isText && a.object->transform().parent() == b.object->transform().parent()) return true;
  const std::string pa = PathOf(*a.object), pb = PathOf(*b.object);
  // Tried both ways round, because which element comes first depends on the walk and not on the
  // allowed pair.
  for (const auto& [x, y] : allowed)
    if ((StartsWith(pa, x) && StartsWith(pb, y)) || (StartsWith(pa, y) && StartsWith(pb, x))) return true;
  return false;
}

}  // namespace

std::vector<std::string> ScreenProblems(engine::World& world, const Allowed& allowed) {
  auto* ui = world.GetSystem<engine::UiSystem>();
  // A missing interface is returned as a problem, so that a caller expecting an empty list fails
  // instead of passing unchecked.
  if (!ui) return {"no interface"};
  const Walk walk = WalkScreen(*ui);
  std::vector<std::string> problems = walk.problems;
  const auto& e = walk.elements;
  for (size_t i = 0; i < e.size(); ++i)
    for (size_t j = i + 1; j < e.size(); ++j) {
      // A label inside its button overlaps it by design, so nested elements are not compared.
      if (IsAncestor(*e[i].object, *e[j].object) || IsAncestor(*e[j].object, *e[i].object)) continue;
      if (e[i].box.Overlaps(e[j].box) && !MayOverlap(e[i], e[j], allowed))
        problems.push_back(e[i].name + " at " + Describe(e[i].box) + " overlaps " + e[j].name + " at " +
                           Describe(e[j].box));
    }
  return problems;
}

std::vector<std::string> BareTextsOver(engine::World& world, const Area& area) {
  auto* ui = world.GetSystem<engine::UiSystem>();
  if (!ui) return {"no interface"};
  const Box over{area.minX, area.minY, area.maxX, area.maxY};
  std::vector<std::string> bare;
  // Reads texts rather than elements, so a backdrop visited later does not hide a text from this
  // check. An area left inside out overlaps nothing.
  for (const Element& text : WalkScreen(*ui).texts)
    if (!text.onPicture && text.box.Overlaps(over)) bare.push_back(text.name + " at " + Describe(text.box));
  return bare;
}

}  // namespace layout_check
