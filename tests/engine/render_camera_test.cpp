// The camera's screen/world mapping at several screen sizes, the main camera, drawing order and
// sprite sizes read without a renderer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/template_asset.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "support/headless_world.h"

namespace {

using engine::Camera;
using engine::Screen;
using engine::Vector3;
using testing_support::HeadlessWorld;

// Sets the static screen size for one scope and puts the old one back. The old size is read in the
// initializer list, before the constructor's body changes it. Tests declare it ahead of their
// world, so the world is torn down first, while the size is still in place.
class ScreenSize {
 public:
  ScreenSize(int w, int h) : w_(Screen::width()), h_(Screen::height()) { Screen::SetSize(w, h); }
  ~ScreenSize() { Screen::SetSize(w_, h_); }

 private:
  int w_, h_;
};

Camera* MakeCamera(engine::World& world, Vector3 at, float size, const char* tag = "MainCamera") {
  engine::GameObject* g = world.CreateGameObject("Camera");
  g->SetTag(tag);
  g->transform().SetPosition(at);
  Camera* c = g->AddComponent<Camera>();
  // Half the height of the view in world units: 5 shows 10 units from bottom to top, and the width
  // follows from the screen's shape.
  c->orthographicSize = size;
  return c;
}

// Leaves z out: ScreenToWorldPoint answers with a depth taken from the camera, while the expected
// points are written with z = 0.
void ExpectNear(Vector3 got, Vector3 want, float tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
}

TEST(RenderCamera, ScreenAndWorldMeetAtEverySize) {
  struct Case {
    int w, h;
  };
  for (Case c : {Case{1280, 720}, Case{1920, 1080}, Case{801, 601}, Case{2340, 1081}, Case{333, 1000}}) {
    ScreenSize screen(c.w, c.h);
    HeadlessWorld w;
    Camera* cam = MakeCamera(w.world(), {2, -1, -10}, 5);
    const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    // At 1280x720 this is about 8.89, at 333x1000 just 1.67.
    const float halfWidth = 5.0f * c.w / c.h;
    // The camera's centre is the screen's centre, half pixels included on odd sizes.
    ExpectNear(cam->WorldToScreenPoint({2, -1, 0}), {c.w * 0.5f, c.h * 0.5f, 0}, 1e-3f, at + " centre");
    // Screen coordinates start at the bottom left, so y = 0 is the camera's -1 less the half
    // height of 5.
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 0}), {2 - halfWidth, -6, 0}, 1e-4f, at + " bottom-left");
    ExpectNear(cam->ScreenToWorldPoint({static_cast<float>(c.w), static_cast<float>(c.h), 0}), {2 + halfWidth, 4, 0},
               1e-4f, at + " top-right");
    // Half the screen height in whole pixels, as the screen-edge helpers ask for it.
    const float h = std::floor(c.h / 2.0f);
    // On odd heights the rounding matters: for 601 pixels h is 300, half a pixel below the centre
    // of 300.5, so the point lies 0.5 * 10 / 601 = 0.008 below the camera's y.
    ExpectNear(cam->ScreenToWorldPoint({static_cast<float>(c.w), h, 0}),
               {2 + halfWidth, -1 + (h - c.h * 0.5f) * 10.0f / c.h, 0}, 1e-4f, at + " right edge");
    // Some of these points are off the screen, such as x = -7.25 at 333x1000, so neither mapping
    // may clamp.
    for (Vector3 p : {Vector3{0.3f, 0.7f}, Vector3{-7.25f, 3.5f}, Vector3{9, -5.9f}})
      ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-4f, at + " round trip");
    EXPECT_NEAR(cam->ScreenToWorldPoint({0, 0, 0}).z, -10, 1e-6f) << "depth follows the camera";
  }
}

TEST(RenderCamera, FollowsSizeChangesAndRotation) {
  ScreenSize screen(1000, 500);
  HeadlessWorld w;
  Camera* cam = MakeCamera(w.world(), {0, 0, -10}, 5);
  cam->orthographicSize = 15;  // a zoom: three times as much world in the same pixels
  // The screen is twice as wide as high, so a size of 15 puts the right edge at 30; with 5 it is
  // at 10, the distance used after the rotation.
  ExpectNear(cam->ScreenToWorldPoint({1000, 250, 0}), {30, 0, 0}, 1e-4f, "zoomed out");
  cam->orthographicSize = 5;
  cam->transform().SetRotation(engine::Quaternion::AngleZ(90));
  // Turned a quarter left, the screen's right edge looks up the world.
  ExpectNear(cam->ScreenToWorldPoint({1000, 250, 0}), {0, 10, 0}, 1e-4f, "rotated");
  ExpectNear(cam->WorldToScreenPoint({0, 10, 0}), {1000, 250, 0}, 1e-3f, "rotated back");
}

TEST(RenderCamera, MainIsTheTaggedEnabledOne) {
  HeadlessWorld w;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = MakeCamera(w.world(), {}, 5, "Untagged");
  EXPECT_EQ(Camera::main(), other) << "with no tagged camera any enabled one serves";
  Camera* tagged = MakeCamera(w.world(), {}, 5);
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), other);
  w->Destroy(&other->gameObject());
  w.Step();
  // The tagged camera still exists, but being disabled it does not serve even when no other is
  // left.
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RenderOrder, LayerThenOrderThenCreation) {
  HeadlessWorld w;
  auto make = [&](const char* name, const char* layer, int order) {
    auto* r = w->CreateGameObject(name)->AddComponent<engine::SpriteRenderer>();
    r->SetSortingLayerName(layer);
    r->sortingOrder = order;
    return r;
  };
  auto* fg = make("fg", "Foreground", -5);
  auto* a = make("a", "Default", 2);
  auto* bg = make("bg", "Background", 99);
  auto* b = make("b", "Default", 2);
  auto* c = make("c", "Default", 1);
  auto* hidden = make("hidden", "Default", 0);
  hidden->gameObject().SetActive(false);
  const auto order = w->GetSystem<engine::RenderSystem>()->DrawOrder();
  // The sorting layer outweighs the order: bg comes first despite its 99 and fg last despite its
  // -5. Within Default, c has the lower order, a and b tie and keep their order of creation, and
  // the inactive sprite is left out.
  EXPECT_EQ(order, (std::vector<engine::Renderer*>{bg, c, a, b, fg}));
}

TEST(RenderOrder, StaysByLayerOrderAndCreationAsRenderersComeAndGo) {
  HeadlessWorld w;
  const char* layers[] = {"Background", "Default", "Foreground"};
  std::vector<engine::SpriteRenderer*> all;
  for (int i = 0; i < 60; ++i) {
    auto* r = w->CreateGameObject("r" + std::to_string(i))->AddComponent<engine::SpriteRenderer>();
    // The two remainders repeat together every 12 sprites, so each pair of layer and order is
    // shared by five of the 60. These ties are what puts the order of creation to the test.
    r->SetSortingLayerName(layers[(i * 7) % 3]);
    r->sortingOrder = (i * 5) % 4;
    all.push_back(r);
  }
  // Leave from the front, the middle and the end, some for good and some for a while.
  for (int i : {59, 58, 31, 30, 2, 1, 0}) {
    w->Destroy(&all[static_cast<size_t>(i)]->gameObject());
    // The indices run downwards, so erasing one does not shift those still to come. The lists
    // below index the 53 that remain.
    all.erase(all.begin() + i);
  }
  for (int i : {10, 20, 40}) all[static_cast<size_t>(i)]->SetEnabled(false);
  for (int i : {5, 45}) all[static_cast<size_t>(i)]->gameObject().SetActive(false);
  w.Step();
  // Two of the hidden ones return and must take up their old places among equals, not go to the
  // end as if they were new.
  all[20]->SetEnabled(true);
  all[45]->gameObject().SetActive(true);
  for (int i = 0; i < 5; ++i) all.push_back(w->CreateGameObject("late")->AddComponent<engine::SpriteRenderer>());

  std::vector<engine::Renderer*> expected;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->isActiveAndEnabled()) expected.push_back(all[i]);
  // all is still in order of creation, and a stable sort keeps it for equal keys, so the
  // comparison needs just layer and order.
  std::stable_sort(expected.begin(), expected.end(), [](const engine::Renderer* a, const engine::Renderer* b) {
    if (a->sortingLayerIndex() != b->sortingLayerIndex()) return a->sortingLayerIndex() < b->sortingLayerIndex();
    return a->sortingOrder < b->sortingOrder;
  });
  EXPECT_EQ(w->GetSystem<engine::RenderSystem>()->DrawOrder(), expected);
}

TEST(RenderOrder, AnUnknownSortingLayerIsAContentError) {
  try {
    engine::TemplateAsset::FromText(
        R"({"name": "X", "components": [{"type": "SpriteRenderer", "sortingLayerName": "Nope"}]})", "x.json");
    FAIL() << "no error";
  } catch (const engine::FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("sortingLayerName"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Nope"), std::string::npos) << e.what();
  }
  engine::Debug::Capture log;
  engine::SortingLayer layer;
  // Set directly, an unknown name is refused with false instead of an exception, and the layer
  // keeps its default.
  EXPECT_FALSE(layer.Set("Nope"));
  EXPECT_EQ(layer.name(), "Default");
}

TEST(RenderSprite, SizesPivotsAndBoundsWithoutARenderer) {
  HeadlessWorld w;
  auto star = engine::Asset<engine::Sprite>::Load("sprites/star.svg");
  EXPECT_FLOAT_EQ(star->width(), 64);
  EXPECT_FLOAT_EQ(star->height(), 64);
  EXPECT_FLOAT_EQ(star->pixelsPerUnit(), 100);
  auto ground = engine::Asset<engine::Sprite>::Load("sprites/ground_fill");
  EXPECT_EQ(ground->pivot(), (engine::Vector2{0.5f, 0})) << "pivot from the manifest";
  auto panel = engine::Asset<engine::Sprite>::Load("sprites/panel.svg");
  EXPECT_TRUE(panel->isUi());
  EXPECT_FLOAT_EQ(panel->border().left, 56);

  auto* r = w->CreateGameObject("g")->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(ground);
  r->transform().SetPosition({1, 2, 0});
  r->transform().SetLocalScale({-2, 3, 1});  // mirrored: same box
  const engine::Bounds b = r->bounds();
  // The sprite is one unit square with its pivot at the middle of the bottom edge. Scaled to 2 by
  // 3 at (1, 2), it spans 1 - 1 to 1 + 1 across and 2 to 5 upwards.
  EXPECT_NEAR(b.min().x, 0, 1e-5f);
  EXPECT_NEAR(b.max().x, 2, 1e-5f);
  EXPECT_NEAR(b.min().y, 2, 1e-5f) << "the pivot is at the bottom";
  EXPECT_NEAR(b.max().y, 5, 1e-5f);
  r->transform().SetRotation(engine::Quaternion::AngleZ(90));
  // The height of 3 now runs from x = 1 to -2, and the width of 2 has become the height.
  EXPECT_NEAR(r->bounds().min().x, -2, 1e-4f) << "turned a quarter left, it lies to the left";
  EXPECT_NEAR(r->bounds().size.y, 2, 1e-4f);
}

TEST(RenderSprite, QuadsMirrorAboutThePivot) {
  HeadlessWorld w;
  engine::Transform& t = w->CreateGameObject("q")->transform();
  t.SetPosition({5, 0, 0});
  t.SetLocalScale({-1, 1, 1});
  // A box right of the origin lands left of it; its picture runs right to left.
  const engine::WorldQuad q = engine::WorldQuad::Of(t, 1, 0, 2, 1);
  EXPECT_NEAR(q.center.x, 3, 1e-5f);
  EXPECT_LT(q.axisX.x, 0);
  EXPECT_TRUE(q.Contains({2.5f, 0.5f}));
  EXPECT_FALSE(q.Contains({6.5f, 0.5f}));
  // Local counts in fractions of the width from the picture's left edge, now at x = 4: (4 - 2.01)
  // / 2 is about 0.995.
  EXPECT_NEAR(q.Local({2.01f, 0.5f}).x, 1, 0.01f) << "the picture's right edge is the leftmost";
  // Facing left by a half turn about y looks the same as a negative x scale.
  t.SetLocalScale({1, 1, 1});
  t.SetRotation(engine::Quaternion::Euler(0, 180, 0));
  const engine::WorldQuad turned = engine::WorldQuad::Of(t, 1, 0, 2, 1);
  EXPECT_NEAR(turned.center.x, 3, 1e-4f);
  // axisX spans the full width of 2, not half of it, and its sign carries the mirroring.
  EXPECT_NEAR(turned.axisX.x, -2, 1e-4f);
}

TEST(RenderText, WorldTextHasASizeWithoutARenderer) {
  HeadlessWorld w;
  auto* t = w->CreateGameObject("label")->AddComponent<engine::TextMesh>();
  t->text = "Edit Level: 4";
  t->fontSize = 100;
  const engine::Vector2 size = t->localSize();
  // The width depends on the font's glyphs, so these limits just catch a size that is missing or
  // wrong in scale.
  EXPECT_GT(size.x, 3.0f);
  EXPECT_LT(size.x, 12.0f);
  EXPECT_NEAR(size.y, 1.2f, 0.3f) << "a line of fontSize 100 is about a unit tall";
  t->anchor = engine::TextAnchor::LowerLeft;
  // The object stands at the origin, so with this anchor the text's box must begin there and
  // extend right and up.
  EXPECT_NEAR(t->bounds().min().x, 0, 1e-4f);
  EXPECT_NEAR(t->bounds().min().y, 0, 1e-4f);
}

}  // namespace
