// The flying star bonus: its duration, its arrivals, and where its stars live.

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "level_objects/create_star_bonus.h"
#include "level_objects/item_check_collider.h"
#include "level_objects_fixture.h"

namespace level_objects_test {
namespace {

using quillbox::CreateStarBonus;

// Puts an emitter, a start and a finish in the world. The emitter gets its template table by hand
// because it is added in code and has no asset to fill it in. Start (-2, 1) and finish (5, -1)
// differ on both axes, so the tests can tell scattered stars from landed ones by position alone.
class StarBonusTest : public LevelObjectsTest {
 protected:
  StarBonusTest() {
    GameObject* holder = w->CreateGameObject("Bonus");
    bonus = holder->AddComponent<CreateStarBonus>();
    bonus->dataObjectItem = engine::Asset<quillbox::DataTemplatesObject>("tables/DataTemplatesObject", table);
    start = w->CreateGameObject("Start");
    start->transform().SetPosition({-2, 1, 0});
    finish = w->CreateGameObject("Finish");
    finish->transform().SetPosition({5, -1, 0});
  }

  // Counts live ItemCheckCollider components, so it sees collectibles of other kinds too and is
  // right only while the emitter is their sole source.
  int StarsAlive() { return static_cast<int>(w.world().FindObjectsOfType<quillbox::ItemCheckCollider>().size()); }

  // Counts arrivals and destroys each arrived star, as every caller does.
  engine::Callback<GameObject*> Arrivals(std::vector<Vector3>& at) {
    // The lambda keeps a reference to the vector, so the vector must outlive every arrival. The
    // position is read before the star is destroyed.
    return engine::Callback<GameObject*>::Unguarded([&at](GameObject* star) {
      at.push_back(star->transform().position());
      engine::Destroy(star);
    });
  }

  CreateStarBonus* bonus = nullptr;
  GameObject* start = nullptr;
  GameObject* finish = nullptr;
};

// The values follow 1.8 + 0.02 per star: 1.82 for one, 2.0 for ten, 2.8 for fifty. Zero and
// negative counts give the one-star time. The comparison is exact on purpose, so reordering the
// float arithmetic in EffectDuration can break this test.
TEST_F(StarBonusTest, DurationIsTheSumIn32BitFloats) {
  struct Case {
    int stars;
    float seconds;
  };
  for (const Case& c :
       {Case{-3, 1.8199999f}, Case{0, 1.8199999f}, Case{1, 1.8199999f}, Case{10, 1.9999999f}, Case{50, 2.8000002f}}) {
    SCOPED_TRACE(c.stars);
    EXPECT_EQ(CreateStarBonus::EffectDuration(c.stars), c.seconds);
  }
  // Shows that the two literals are different floats; otherwise the exact checks above could not
  // tell the sum from a rounded 1.82.
  EXPECT_NE(1.8199999f, 1.82f) << "the empty show reports the one-star sum, not the nearest float to 1.82";
}

TEST_F(StarBonusTest, NoStarsCreatesNothingButKeepsTheCallback) {
  std::vector<Vector3> arrived;
  EXPECT_EQ(bonus->ShowEffect(0, start->transform(), finish->transform(), Arrivals(arrived)), 1.8199999f);
  // The callback is stored even when no star is made, which lets a call with zero stars replace
  // the receiver, as a later test relies on.
  EXPECT_TRUE(bonus->OnStarFinishMove);
  w.StepSeconds(3);
  EXPECT_EQ(StarsAlive(), 0);
  EXPECT_TRUE(arrived.empty());
}

// Follows ten stars through the whole show: created within the call, scattered at 1 s, none landed
// at 1.76 s, all landed at the returned 2 s.
TEST_F(StarBonusTest, EveryStarArrivesOnceAtTheFinishOnTime) {
  bonus->noUseCollider = true;
  std::vector<Vector3> arrived;
  const float seconds = bonus->ShowEffect(10, start->transform(), finish->transform(), Arrivals(arrived));
  EXPECT_EQ(seconds, 1.9999999f);
  EXPECT_EQ(StarsAlive(), 10);
  for (auto* item : w.world().FindObjectsOfType<quillbox::ItemCheckCollider>()) {
    EXPECT_EQ(item->transform().parent(), &bonus->transform()) << "children of the emitter";
    // `true` includes inactive children, so no collider in a star's hierarchy escapes the check.
    for (auto* c : item->gameObject().GetComponentsInChildren<engine::Collider2D>(true)) EXPECT_FALSE(c->enabled());
  }

  w.StepSeconds(1.0f);
  EXPECT_TRUE(arrived.empty()) << "still scattered and resting";
  float farthest = 0;
  for (auto* item : w.world().FindObjectsOfType<quillbox::ItemCheckCollider>()) {
    const Vector3 p = item->transform().position();
    // Adding 2 to x and taking 1 from y measures the distance from the start at (-2, 1).
    farthest = std::max(farthest, std::hypot(p.x + 2, p.y - 1));
  }
  EXPECT_GT(farthest, 0.1f) << "they scatter";
  EXPECT_LT(farthest, 4 * 1.2f) << "within the scatter radius (the ease overshoots a little)";

  w.StepSeconds(0.76f);
  EXPECT_TRUE(arrived.empty()) << "the first lands 1.8 s after the call";
  // Steps only the remainder, about 0.24 s, so the total matches the returned duration; a star
  // landing late would be missing from the count.
  w.StepSeconds(seconds - 1.76f);
  EXPECT_EQ(arrived.size(), 10u) << "the last has landed when the returned time is up";
  for (const Vector3& p : arrived) EXPECT_LT(std::hypot(p.x - 5, p.y + 1), 1e-3f);
  // One more frame lets the Destroy calls made on arrival take effect before the stars are
  // counted.
  w.Step();
  EXPECT_EQ(StarsAlive(), 0);
  // Another second would reveal a star reported twice.
  w.StepSeconds(1);
  EXPECT_EQ(arrived.size(), 10u);
}

// The finish moves at 0.2 s and again at 1.5 s, and the single star lands at about 1.82 s. Landing
// at (0, 4) shows that the target is read once, at some moment between the two moves, neither at
// the call nor continuously.
TEST_F(StarBonusTest, StarsFlyToWhereTheFinishIsWhenTheyLeave) {
  bonus->noUseCollider = true;
  std::vector<Vector3> arrived;
  bonus->ShowEffect(1, start->transform(), finish->transform(), Arrivals(arrived));
  w.StepSeconds(0.2f);
  finish->transform().SetPosition({0, 4, 0});  // before the flight: followed
  w.StepSeconds(1.3f);
  finish->transform().SetPosition({9, 9, 0});  // during the flight: not followed
  w.StepSeconds(0.5f);
  ASSERT_EQ(arrived.size(), 1u);
  EXPECT_LT(std::hypot(arrived[0].x, arrived[0].y - 4), 1e-3f);
}

// The second call adds no stars and only swaps the callback. All three arrivals go to `second`, so
// a star uses the emitter's callback as it is on landing, not the one passed when it was created.
TEST_F(StarBonusTest, ALaterCallTakesOverTheArrivalsOfStarsInFlight) {
  bonus->noUseCollider = true;
  std::vector<Vector3> first, second;
  bonus->ShowEffect(3, start->transform(), finish->transform(), Arrivals(first));
  w.StepSeconds(0.5f);
  bonus->ShowEffect(0, start->transform(), finish->transform(), Arrivals(second));
  w.StepSeconds(2);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second.size(), 3u);
}

// Everything is checked straight after the call, without a step, so the parent, sorting, scale and
// collider state must be set while the stars are being created. The null callback is fine here
// because no star gets to land.
TEST_F(StarBonusTest, OwnLayerPutsTheStarsAtTheTopLevel) {
  bonus->isSetLayer = true;
  bonus->scaleItem = 0.5f;
  bonus->ShowEffect(4, start->transform(), finish->transform(), nullptr);
  const auto items = w.world().FindObjectsOfType<quillbox::ItemCheckCollider>();
  ASSERT_EQ(items.size(), 4u);
  for (auto* item : items) {
    EXPECT_EQ(item->transform().parent(), nullptr);
    auto* sprite = item->gameObject().GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingOrder, 32150);
    EXPECT_EQ(sprite->sortingLayerName(), "Player");
    EXPECT_EQ(item->transform().localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(item->GetComponent<engine::Collider2D>()->enabled()) << "still catchable";
    EXPECT_FALSE(item->IsAllowShowEffect());
  }
}

TEST_F(StarBonusTest, StarEatenOnTheWayIsNotReportedAsArrived) {
  // The character stands where the stars appear and catches them before they scatter.
  PutCentreAt(Character(), start->transform().position());
  std::vector<Vector3> arrived;
  bonus->ShowEffect(2, start->transform(), finish->transform(), Arrivals(arrived));
  // Two stars would have landed by about 1.84 s, so 2.5 s is long enough for a wrongly reported
  // arrival to show.
  w.StepSeconds(2.5f);
  EXPECT_EQ(reports.eaten.size(), 2u);
  EXPECT_TRUE(arrived.empty());
  EXPECT_EQ(StarsAlive(), 0);
}

// The kind must be chosen before ShowEffect, since the stars are built during that call.
TEST_F(StarBonusTest, OtherKindsComeFromTheTable) {
  bonus->SetTypeItem(TypeItem::Live);
  bonus->noUseCollider = true;
  bonus->ShowEffect(2, start->transform(), finish->transform(), nullptr);
  const auto items = w.world().FindObjectsOfType<quillbox::ItemCheckCollider>();
  ASSERT_EQ(items.size(), 2u);
  for (auto* item : items) EXPECT_EQ(item->GetItem().type, TypeItem::Live);
}

}  // namespace
}  // namespace level_objects_test
