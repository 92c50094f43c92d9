// Contact reports: one begin per touching pair to both sides, triggers apart from collisions,
// nothing to what is destroyed or switched off before delivery, and no repeats when a body is
// rebuilt underneath a contact that goes on.

#include "engine/physics/capsule_collider_2d.h"
#include "physics_fixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using physics_test::ContactLog;
using physics_test::PhysicsTest;
using physics_test::Vector2;

using PhysicsContacts = PhysicsTest;

TEST_F(PhysicsContacts, AFallingBodyLandsAndBothSidesHearOfItOnce) {
  GameObject* ground = Ground();
  GameObject* ball = Ball("Ball", {0, 3});

  w.StepSeconds(0.3f);
  EXPECT_LT(Y(ball), 3.0f) << "gravity pulls it down";
  EXPECT_TRUE(Log(ball).collisions.empty()) << "nothing reported before it lands";

  w.StepSeconds(2);
  EXPECT_NEAR(Y(ball), 1.0f, 0.02f) << "rests on the ground's top (0.5) by its radius";
  EXPECT_EQ(Log(ball).collisions, std::vector<std::string>{"Ground"});
  EXPECT_EQ(Log(ground).collisions, std::vector<std::string>{"Ball"});
  EXPECT_TRUE(Log(ball).triggers.empty());

  EXPECT_EQ(Log(ball).lastContactCount, 1);
  EXPECT_NEAR(Log(ball).lastNormal.y, 1.0f, 1e-3f) << "points from the ground towards the ball";
  EXPECT_NEAR(Log(ground).lastNormal.y, -1.0f, 1e-3f);
  EXPECT_GT(Log(ball).lastRelativeVelocity.y, 3.0f) << "the ground comes up at the falling ball";
  EXPECT_LT(Log(ground).lastRelativeVelocity.y, -3.0f);
}

struct TriggerCase {
  const char* name;
  bool ballIsTrigger;
  bool groundIsTrigger;
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class PhysicsTriggers : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(PhysicsTriggers, ATriggerReportsToBothSidesOnceAndPushesNothing) {
  const TriggerCase& tc = GetParam();
  GameObject* zone = StaticBox("Zone", {0, 0}, {4, 1}, "Default", tc.groundIsTrigger);
  GameObject* ball = Ball("Ball", {0, 2}, "Default", tc.ballIsTrigger);

  w.StepSeconds(1.5f);
  EXPECT_LT(Y(ball), -2.0f) << "fell through";
  EXPECT_EQ(Log(ball).triggers, std::vector<std::string>{"Zone"});
  EXPECT_EQ(Log(zone).triggers, std::vector<std::string>{"Ball"});
  EXPECT_TRUE(Log(ball).collisions.empty());
  EXPECT_TRUE(Log(zone).collisions.empty());
}

INSTANTIATE_TEST_SUITE_P(EitherSide, PhysicsTriggers,
                         ::testing::Values(TriggerCase{"ball", true, false}, TriggerCase{"zone", false, true},
                                           TriggerCase{"both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, AColliderWithSeveralFixturesReportsOncePerPair) {
  Ground();
  GameObject* body = Make("Capsule", {0, 3});
  body->AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
  auto* capsule = body->AddComponent<engine::CapsuleCollider2D>();
  capsule->SetSize({2, 1});
  capsule->SetDirection(engine::CapsuleDirection2D::Horizontal);  // lands on both round ends and the box
  body->AddComponent<ContactLog>();

  w.StepSeconds(2);
  EXPECT_NEAR(Y(body), 1.0f, 0.02f);
  EXPECT_EQ(Log(body).collisions.size(), 1u);
}

// Both sides try to destroy the other as soon as they hear of the contact: the first to hear
// wins, the other must hear nothing.
TEST_F(PhysicsContacts, TheOtherSideDestroyedInItsHandlerIsNotToldOfTheContact) {
  GameObject* ground = Ground();
  GameObject* ball = Ball("Ball", {0, 1.2f});
  int heard = 0;
  auto destroyOther = [&](ContactLog&, engine::Collider2D& other) {
    ++heard;
    w->DestroyImmediate(&other.gameObject());
  };
  Log(ground).react = destroyOther;
  Log(ball).react = destroyOther;
  Ref<GameObject> groundRef(ground), ballRef(ball);

  w.StepSeconds(0.5f);
  EXPECT_EQ(heard, 1);
  EXPECT_NE(static_cast<bool>(groundRef), static_cast<bool>(ballRef)) << "one side is gone";
}

// Two balls land in the same step; whichever the ground hears of first, it destroys the other
// at once, so the second contact of that step reaches nobody.
TEST_F(PhysicsContacts, AContactOfAnObjectDestroyedEarlierInTheSameStepIsDropped) {
  GameObject* ground = Ground();
  GameObject* a = Ball("A", {-3, 1.2f});
  GameObject* b = Ball("B", {3, 1.2f});
  Ref<GameObject> refA(a), refB(b);
  Log(ground).react = [&](ContactLog&, engine::Collider2D& other) {
    Ref<GameObject>& victim = &other.gameObject() == refA.Get() ? refB : refA;
    if (victim) w->DestroyImmediate(victim.Get());
  };

  w.StepSeconds(0.5f);
  ASSERT_EQ(Log(ground).collisions.size(), 1u);
  GameObject* survivor = Log(ground).collisions[0] == "A" ? refA.Get() : refB.Get();
  ASSERT_NE(survivor, nullptr);
  EXPECT_EQ(Log(survivor).collisions, std::vector<std::string>{"Ground"});
  EXPECT_FALSE(refA && refB);
}

// A star switches its collider off on the first touch; a body touching it with two colliders in
// the same step must not pick it up twice.
TEST_F(PhysicsContacts, AColliderSwitchedOffInAHandlerMissesTheRestOfTheStepsReports) {
  GameObject* star = StaticBox("Star", {0, 0}, {2, 2}, "Item", true);
  int pickups = 0;
  Log(star).react = [&](ContactLog& self, engine::Collider2D&) {
    ++pickups;
    self.GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
  };
  GameObject* body = Make("Body", {0, 3});
  body->AddComponent<engine::Rigidbody2D>();
  for (float x : {-0.4f, 0.4f}) {
    GameObject* part = Make("Part", {x, 3}, "Default", &body->transform());
    part->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
  }

  w.StepSeconds(1.5f);
  EXPECT_EQ(pickups, 1);
}

TEST_F(PhysicsContacts, ReportsGoToTheBodysObjectAsWellAsTheChildCollidersObject) {
  GameObject* wall = StaticBox("Wall", {5, 0}, {1, 4}, "Wall");
  GameObject* body = Make("Body", {0, 0});
  auto* rb = body->AddComponent<engine::Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetFreezeRotation(true);
  rb->SetVelocity({2, 0});
  body->AddComponent<ContactLog>();
  GameObject* child = Make("Child", {2, 0}, "Default", &body->transform());
  auto* box = child->AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.5f, 0.5f});
  child->AddComponent<ContactLog>();
  EXPECT_EQ(box->attachedRigidbody(), rb);

  w.StepSeconds(0.5f);
  EXPECT_NEAR(box->bounds().center().x, X(body) + 2, 1e-3f) << "the child collider moves with its body";
  w.StepSeconds(2);
  EXPECT_NEAR(X(body), 2.25f, 0.05f) << "stopped where the child's face meets the wall (4.5)";
  EXPECT_EQ(Log(wall).collisions, std::vector<std::string>{"Child"});
  EXPECT_EQ(Log(child).collisions, std::vector<std::string>{"Wall"});
  EXPECT_EQ(Log(body).collisions, std::vector<std::string>{"Wall"});
}

// Rebuilding fixtures or changing a body's type tears Box2D's contacts down and builds them
// again; a contact that goes on through that is not news.
TEST_F(PhysicsContacts, ContactsThatGoOnThroughARebuildAreNotReportedAgain) {
  GameObject* ground = Ground();
  GameObject* zone = StaticBox("Zone", {0, 1}, {4, 2}, "Item", true);
  GameObject* body = Make("Body", {0, 1.5f});
  auto* rb = body->AddComponent<engine::Rigidbody2D>();
  rb->SetFreezeRotation(true);
  GameObject* feet = Make("Feet", {0.2f, 1.5f}, "Default", &body->transform());
  auto* box = feet->AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.6f, 1});
  feet->AddComponent<ContactLog>();
  w.StepSeconds(1);
  ASSERT_EQ(Log(ground).collisions.size(), 1u);
  ASSERT_EQ(Log(zone).triggers, std::vector<std::string>{"Feet"}) << "the ground, static as the zone, is no news";

  body->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));  // faces left: the shape mirrors
  w.StepSeconds(0.2f);
  EXPECT_NEAR(box->bounds().center().x, -0.2f, 1e-3f);
  box->SetSize({0.7f, 1});
  w.StepSeconds(0.2f);
  EXPECT_EQ(Log(ground).collisions.size(), 1u);
  EXPECT_EQ(Log(zone).triggers.size(), 1u);
  EXPECT_EQ(Log(feet).triggers.size(), 1u);

  // Held kinematic, the body keeps its trigger overlaps; it has no solid contact with static
  // colliders meanwhile (as in Box2D), so standing on the ground begins anew afterwards.
  rb->SetIsKinematic(true);
  w.StepSeconds(0.2f);
  rb->SetIsKinematic(false);
  w.StepSeconds(0.2f);
  EXPECT_EQ(Log(zone).triggers.size(), 1u);
  EXPECT_EQ(Log(ground).collisions.size(), 2u);

  // A real separation and return is news.
  rb->SetVelocity({0, 8});
  w.StepSeconds(2.5f);
  EXPECT_EQ(Log(ground).collisions.size(), 3u);
  EXPECT_EQ(Log(zone).triggers.size(), 2u);
}

}  // namespace
