// Rectangles anchored in a canvas scaled from 1920x1080, at several screen sizes; offsets,
// world corners, grid layout and text sizes.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/static_layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui_test_scene.h"
#include "support/headless_world.h"

namespace {

using engine::Vector2;
using testing_support::HeadlessWorld;
using ui_test::MakeCanvas;
using ui_test::MakeRect;
using ui_test::ScreenSize;

void ExpectCorners(const engine::RectTransform& rt, Vector2 bottomLeft, Vector2 topRight, const std::string& what) {
  const auto c = rt.screenCorners();
  EXPECT_NEAR(c[0].x, bottomLeft.x, 0.01f) << what;
  EXPECT_NEAR(c[0].y, bottomLeft.y, 0.01f) << what;
  EXPECT_NEAR(c[2].x, topRight.x, 0.01f) << what;
  EXPECT_NEAR(c[2].y, topRight.y, 0.01f) << what;
}

TEST(UiLayout, AnchorsHoldAtEveryResolution) {
  struct Case {
    int w, h;
    Vector2 badgeMin, badgeMax;  // screen pixels
  };
  // 16:9 maps the reference exactly; a wider phone gets more width with the same scale.
  for (const Case& c : {Case{1920, 1080, {1590, 850}, {1890, 1050}}, Case{1280, 720, {1060, 566.667f}, {1260, 700}},
                        Case{2340, 1080, {2010, 850}, {2310, 1050}}}) {
    ScreenSize screen(c.w, c.h);
    HeadlessWorld w;
    engine::GameObject* canvas = MakeCanvas(w.world());
    auto* badge = MakeRect(w.world(), canvas, "Badge", {1, 1}, {1, 1}, {300, 200}, {-180, -130});
    auto* fill = MakeRect(w.world(), &badge->gameObject(), "Fill", {0, 0}, {1, 1}, {40, 40}, {0, 0});
    fill->SetOffsetMin({0, 0});
    fill->SetOffsetMax({0, 0});
    w.Step();
    const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    ExpectCorners(*badge, c.badgeMin, c.badgeMax, at + " badge");
    ExpectCorners(*fill, c.badgeMin, c.badgeMax, at + " stretched over its parent");
    EXPECT_EQ(badge->anchoredPosition(), (Vector2{-180, -130}));
  }
}

TEST(UiLayout, AResizedScreenKeepsAnchoredPlacesAndWorldCornersFollowTheCamera) {
  ScreenSize screen(1920, 1080);
  HeadlessWorld w;
  engine::GameObject* cam = w->CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({7, 3, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 5;
  engine::GameObject* canvas = MakeCanvas(w.world());
  auto* badge = MakeRect(w.world(), canvas, "Badge", {1, 1}, {1, 1}, {300, 200}, {-180, -130});
  w.Step();
  engine::Screen::SetSize(1280, 720);
  w.Step();
  ExpectCorners(*badge, {1060, 566.667f}, {1260, 700}, "after the resize");
  // Canvas units are world units of the camera: 72 pixels per unit around (7, 3).
  const auto world = badge->worldCorners();
  EXPECT_NEAR(world[0].x, 7 + (1060 - 640) / 72.0f, 1e-3f);
  EXPECT_NEAR(world[0].y, 3 + (566.667f - 360) / 72.0f, 1e-3f);
  cam->transform().SetPosition({23.9f, 3, -10});  // one camera step to the right
  EXPECT_NEAR(badge->worldCorners()[0].x, 23.9f + (1060 - 640) / 72.0f, 1e-3f);
  ExpectCorners(*badge, {1060, 566.667f}, {1260, 700}, "the interface stays on screen");
}

TEST(UiLayout, MovingTheTransformMovesTheRectangle) {
  HeadlessWorld w;
  engine::GameObject* canvas = MakeCanvas(w.world());
  auto* r = MakeRect(w.world(), canvas, "R", {0, 0}, {0, 0}, {100, 100}, {50, 50});
  const engine::Vector3 before = r->transform().localPosition();
  r->transform().SetLocalPosition(before + engine::Vector3(10, -5, 0));  // as a tween would
  EXPECT_EQ(r->anchoredPosition(), (Vector2{60, 45}));
  r->SetPivot({0, 0});  // keeps the anchored position: the rectangle moves
  EXPECT_EQ(r->anchoredPosition(), (Vector2{60, 45}));
  EXPECT_NEAR(r->rect().x, 0, 1e-5f);
}

TEST(UiLayout, GridPlacesChildrenRowByRow) {
  HeadlessWorld w;
  engine::GameObject* canvas = MakeCanvas(w.world());
  auto* box = MakeRect(w.world(), canvas, "Grid", {0.5f, 0.5f}, {0.5f, 0.5f}, {340, 200}, {0, 0}, false);
  auto* grid = box->gameObject().AddComponent<engine::GridLayoutGroup>();
  grid->constraintCount = 3;
  grid->cellSize = {100, 50};
  grid->spacing = {20, 10};
  std::vector<engine::RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(MakeRect(w.world(), &box->gameObject(), "Cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0}));
  cells[1]->gameObject().SetActive(false);  // skipped: the others close up
  w.Step();
  auto topLeft = [](const engine::RectTransform* rt) {
    const engine::Rect r = rt->rect();
    const engine::Vector3 p = rt->transform().localPosition();
    return Vector2{p.x + r.x, p.y + r.y + r.height};
  };
  // The grid's top-left corner is at (-170, 100) in its own space.
  const Vector2 expected[] = {{-170, 100}, {-50, 100}, {70, 100}, {-170, 40}};
  const int active[] = {0, 2, 3, 4};
  for (int k = 0; k < 4; ++k) {
    const Vector2 got = topLeft(cells[static_cast<size_t>(active[k])]);
    EXPECT_NEAR(got.x, expected[k].x, 1e-3f) << "cell " << k;
    EXPECT_NEAR(got.y, expected[k].y, 1e-3f) << "cell " << k;
    EXPECT_EQ(cells[static_cast<size_t>(active[k])]->size(), (Vector2{100, 50}));
  }
}

// A static group lays its children out only when it changes; what it shows must be what the
// every-frame layout shows: markers along a bar that is resized, and one shown later.
TEST(UiLayout, AStaticGroupPlacesItsChildrenAsTheEveryFrameLayoutDoes) {
  ScreenSize screen(1920, 1080);
  auto markerPlaces = [](bool staticGroup) {
    HeadlessWorld w;
    engine::GameObject* canvas = MakeCanvas(w.world());
    auto* bar = MakeRect(w.world(), canvas, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 40}, {0, 0});
    if (staticGroup) bar->gameObject().AddComponent<engine::StaticLayoutGroup>();
    std::vector<engine::RectTransform*> markers;
    for (float at : {0.25f, 0.5f, 1.0f})
      markers.push_back(MakeRect(w.world(), &bar->gameObject(), "Marker", {at, 0.5f}, {at, 0.5f}, {30, 30}, {0, 0}));
    markers.back()->gameObject().SetActive(false);
    w.Step();
    bar->SetSizeDelta({900, 40});
    w.Step();
    bar->SetSizeDelta({300, 40});
    markers.back()->gameObject().SetActive(true);
    w.Step();
    std::vector<engine::Vector3> places;
    for (auto* m : markers) places.push_back(m->transform().position());  // as drawn, not as read
    return places;
  };
  const auto everyFrame = markerPlaces(false);
  const auto once = markerPlaces(true);
  ASSERT_EQ(once.size(), everyFrame.size());
  for (size_t i = 0; i < once.size(); ++i) {
    EXPECT_NEAR(once[i].x, everyFrame[i].x, 1e-4f) << "marker " << i;
    EXPECT_NEAR(once[i].y, everyFrame[i].y, 1e-4f) << "marker " << i;
  }
  EXPECT_LT(everyFrame[0].x, everyFrame[1].x) << "the markers stand along the bar";
}

// The layout pass is left out while nothing it reads has changed; each change below must
// still reach the Transforms (read directly: a RectTransform read would bring itself up to date).
TEST(UiLayout, APassLeftOutLeavesNoRectangleBehind) {
  struct Scene {
    engine::GameObject* canvas;
    engine::RectTransform* panel;
    engine::RectTransform* other;  // a second panel, half the size
    engine::RectTransform* badge;  // at the panel's top-right corner
    engine::RectTransform* edge;   // at the canvas's right edge
  };
  struct Case {
    const char* what;
    void (*change)(Scene&, HeadlessWorld&);
    Vector2 badge, edge;  // local positions afterwards
  };
  const Vector2 badgeAfterResize{280, 130};  // the panel's corner moved from (200, 100) to (300, 150)
  const Case cases[] = {
      {"the panel resized",
       [](Scene& s, HeadlessWorld&) {
         s.panel->SetSizeDelta({600, 300});
       },
       badgeAfterResize,
       {910, 0}},
      {"the screen widened", [](Scene&, HeadlessWorld&) { engine::Screen::SetSize(2340, 1080); }, {180, 80}, {1120, 0}},
      {"shown after the panel was resized",
       [](Scene& s, HeadlessWorld& w) {
         s.badge->gameObject().SetActive(false);
         w.Step();
         s.panel->SetSizeDelta({600, 300});
         w.Step();
         s.badge->gameObject().SetActive(true);
       },
       badgeAfterResize,
       {910, 0}},
      {"moved to another panel that is then resized",
       [](Scene& s, HeadlessWorld& w) {
         s.badge->transform().SetParent(&s.other->transform(), false);
         w.Step();
         s.other->SetSizeDelta({400, 200});
       },
       badgeAfterResize,
       {910, 0}},
  };
  for (const Case& c : cases) {
    ScreenSize screen(1920, 1080);
    HeadlessWorld w;
    Scene s;
    s.canvas = MakeCanvas(w.world());
    s.panel = MakeRect(w.world(), s.canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0});
    s.other = MakeRect(w.world(), s.canvas, "Other", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
    s.badge = MakeRect(w.world(), &s.panel->gameObject(), "Badge", {1, 1}, {1, 1}, {40, 40}, {-20, -20});
    s.edge = MakeRect(w.world(), s.canvas, "Edge", {1, 0.5f}, {1, 0.5f}, {100, 100}, {-50, 0});
    w.Step();
    w.Step();  // nothing changed: no pass
    c.change(s, w);
    w.Step();
    const engine::Vector3 badge = s.badge->transform().localPosition();
    const engine::Vector3 edge = s.edge->transform().localPosition();
    EXPECT_NEAR(badge.x, c.badge.x, 1e-3f) << c.what;
    EXPECT_NEAR(badge.y, c.badge.y, 1e-3f) << c.what;
    EXPECT_NEAR(edge.x, c.edge.x, 1e-3f) << c.what;
    EXPECT_NEAR(edge.y, c.edge.y, 1e-3f) << c.what;
  }
}

TEST(UiLayout, TextPreferredWidthFollowsItsContent) {
  HeadlessWorld w;
  engine::GameObject* canvas = MakeCanvas(w.world());
  auto* t = MakeRect(w.world(), canvas, "T", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0}, false)
                ->gameObject()
                .AddComponent<engine::Text>();
  t->fontSize = 40;
  t->text = "60";
  const float two = t->preferredWidth();
  t->text = "6000";
  EXPECT_NEAR(t->preferredWidth(), 2 * two, 2.0f) << "digits have one width";
  t->bold = true;
  EXPECT_GT(t->preferredWidth(), 2 * two);
  t->text.clear();
  EXPECT_EQ(t->preferredWidth(), 0);
}

}  // namespace
