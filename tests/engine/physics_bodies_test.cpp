// Bodies and the transforms they share: write-back, teleports, static colliders that follow
// their transforms, forces, kinematic motion, compound bodies and the shapes colliders build.

#include "engine/core/component_registry.h"
#include "engine/core/template_asset.h"
#include "engine/physics/capsule_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "physics_fixture.h"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector3;
using physics_test::ContactLog;
using physics_test::PhysicsTest;
using physics_test::Vector2;

using PhysicsBodies = PhysicsTest;

TEST_F(PhysicsBodies, ForcesAndImpulsesChangeTheVelocityAsTheirModeSays) {
  GameObject* g = Ball("Ball", {0, 0});
  Rigidbody2D& rb = Body(g);
  // Without gravity the added impulse and force alone decide the velocity.
  rb.SetGravityScale(0);
  rb.SetMass(2);

  rb.AddForce({10, 0}, engine::ForceMode2D::Impulse);
  EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-4f) << "impulse / mass, at once";
  rb.AddForce({100, 0});
  EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-4f) << "a force acts through the next step";
  w.Step();
  // 100 / 2 gives an acceleration of 50, and one step of 0.02 s adds 1, so 5 becomes 6.
  EXPECT_NEAR(rb.velocity().x, 5.0f + 100.0f / 2 * 0.02f, 1e-3f);
  w.Step();
  EXPECT_NEAR(rb.velocity().x, 6.0f, 1e-3f) << "and only that one";
  // Box2D updates the velocity before it moves the body, so the first step already travels at 6
  // instead of 5: two steps of 0.12 make 0.24.
  EXPECT_NEAR(X(g), 2 * 6.0f * 0.02f, 1e-3f) << "the transform follows the body";
}

TEST_F(PhysicsBodies, GravityScaleAndKinematicBodies) {
  GameObject* normal = Ball("Normal", {0, 0});
  GameObject* light = Ball("Light", {3, 0});
  Body(light).SetGravityScale(0.5f);
  GameObject* kinematic = Ball("Kinematic", {6, 0});
  Body(kinematic).SetBodyType(engine::RigidbodyType2D::Kinematic);
  Body(kinematic).SetVelocity({1, 0});

  // One second at half scale gives -4.905, and the kinematic ball goes from x = 6 to 7.
  w.StepSeconds(1);
  EXPECT_NEAR(Body(normal).velocity().y, -9.81f, 1e-2f);
  EXPECT_NEAR(Body(light).velocity().y, -9.81f * 0.5f, 1e-2f);
  EXPECT_NEAR(Y(kinematic), 0.0f, 1e-5f) << "gravity leaves kinematic bodies alone";
  EXPECT_NEAR(X(kinematic), 7.0f, 1e-3f) << "they move by their velocity";
}

TEST_F(PhysicsBodies, MovingTheTransformTeleportsTheBodyKeepingItsVelocity) {
  GameObject* g = Ball("Ball", {0, 0});
  Body(g).SetGravityScale(0);
  Body(g).SetVelocity({1, 0});
  // Lets the ball travel to about x = 0.5 first, so the jump meets a body that is already moving.
  w.StepSeconds(0.5f);
  g->transform().SetPosition({-10, 5, 0});  // a respawn
  w.Step();
  // The new position reaches the body before the step is simulated: it starts from -10 and covers
  // 1 * 0.02 in that same step.
  EXPECT_NEAR(X(g), -10 + 0.02f, 1e-4f);
  EXPECT_NEAR(Y(g), 5.0f, 1e-4f);
  // Body and transform must agree afterwards, or the next write-back would pull the object to
  // another place.
  EXPECT_NEAR(Body(g).position().x, X(g), 1e-5f);
  EXPECT_NEAR(Body(g).velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsBodies, RotationIsWrittenBackUnlessFrozenAndAMirrorStaysAMirror) {
  GameObject* spinning = Ball("Spinning", {0, 0});
  GameObject* frozen = Ball("Frozen", {3, 0});
  GameObject* mirrored = Ball("Mirrored", {6, 0});
  // Half a turn about y points local x to the left, which is how a 2D object is mirrored by
  // rotation. Writing back a bare z angle would lose this turn.
  mirrored->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
  for (GameObject* g : {spinning, frozen, mirrored}) {
    Body(g).SetGravityScale(0);
    Body(g).SetAngularVelocity(90);
  }
  // Set after the spin was given, so freezing has to hold a body that already has an angular
  // velocity.
  Body(frozen).SetFreezeRotation(true);

  w.StepSeconds(1);
  EXPECT_NEAR(spinning->transform().eulerAngles().z, 90.0f, 0.1f);
  EXPECT_NEAR(Body(spinning).rotation(), 90.0f, 0.1f);
  EXPECT_NEAR(frozen->transform().eulerAngles().z, 0.0f, 1e-3f);
  // Local x starts at (-1, 0); a quarter turn counter-clockwise takes it to (0, -1). Local y goes
  // from (0, 1) to (-1, 0).
  const Vector3 right = mirrored->transform().right();
  EXPECT_NEAR(right.y, -1.0f, 1e-3f) << "its local x (pointing left) turned a quarter counter-clockwise";
  EXPECT_NEAR((mirrored->transform().rotation() * Vector3::up()).x, -1.0f, 1e-3f);
  // A turned mirror is still a mirror: local x and y are not a right-handed pair in 2D.
  const Vector3 up = mirrored->transform().up();
  // The 2D cross product of right and up is 1 for an unmirrored object. Here it is 0 * 0 - (-1) *
  // (-1) = -1.
  EXPECT_NEAR(right.x * up.y - right.y * up.x, -1.0f, 1e-3f);
}

struct MoveCase {
  const char* name;
  bool gradually;  // like a tween, a little every frame; otherwise in one jump
  bool byParent;   // the collider's parent moves, not the collider's own object
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of its raw
// bytes; it has to stay in the namespace of MoveCase.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class PhysicsStaticFollow : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PhysicsStaticFollow, AStaticColliderIsHitWhereItsTransformNowStands) {
  const MoveCase& tc = GetParam();
  GameObject* holder = Make("Holder", {0, 0});
  // Parent and child both start at the origin, so moving either one to x = 5 puts the platform at
  // the same place and all cases share the checks below.
  GameObject* platform = Make("Platform", {0, 0}, "Ground", &holder->transform());
  platform->AddComponent<engine::BoxCollider2D>()->SetSize({2, 1});
  platform->AddComponent<ContactLog>();
  // Puts the collider into the world at the origin first; otherwise the move would merely be its
  // starting position.
  w.Step();

  engine::Transform& moved = tc.byParent ? holder->transform() : platform->transform();
  if (tc.gradually) {
    // 100 steps of 0.05 end at x = 5, the same place the jump goes to.
    for (int i = 1; i <= 100; ++i) {
      moved.SetPosition({0.05f * static_cast<float>(i), 0, 0});
      w.Step();
    }
  } else {
    moved.SetPosition({5, 0, 0});
    w.Step();
  }
  GameObject* there = Ball("There", {5, 2});
  GameObject* before = Ball("Before", {0, 2});
  w.StepSeconds(1.5f);
  // The platform's top is at 0.5 and the ball's radius is 0.5, so it rests with its centre at 1.
  EXPECT_NEAR(Y(there), 1.0f, 0.02f) << "landed on it";
  EXPECT_LT(Y(before), -2.0f) << "nothing is left where it was";
  // Exactly one entry: the ball over the old place must not touch anything, and the one that
  // landed is reported once.
  EXPECT_EQ(Log(platform).collisions, std::vector<std::string>{"There"});
}

// The lambda turns each case's name into the test's suffix, so the names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Moves, PhysicsStaticFollow,
                         ::testing::Values(MoveCase{"jump", false, false}, MoveCase{"tween", true, false},
                                           MoveCase{"parent_jump", false, true}, MoveCase{"parent_tween", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A static collider at rest is not read again each step: every change along its chain, however
// long after it came to rest and through whichever ancestor, must still reach it.
TEST_F(PhysicsBodies, AStaticColliderLongAtRestFollowsEveryLaterChangeOfItsChain) {
  GameObject* oldHolder = Make("OldHolder", {0, 0});
  GameObject* platform = Make("Platform", {0, 0}, "Ground", &oldHolder->transform());
  platform->AddComponent<engine::BoxCollider2D>()->SetSize({2, 1});
  GameObject* grandparent = Make("Grandparent", {0, 0});
  GameObject* carrier = Make("Carrier", {0, 0}, "Default", &grandparent->transform());
  // Fifty steps without a change bring the platform to the state this test is about.
  w.Step(50);
  // Looks at the Ground layer alone, so nothing but the platform can answer.
  auto groundAt = [](float x) {
    return engine::Physics2D::OverlapCircle({x, 0}, 0.1f, engine::LayerMask::Named({"Ground"})) != nullptr;
  };
  ASSERT_TRUE(groundAt(0));

  // Under a parent it never had, whose own parent then moves: neither was on its chain before.
  carrier->transform().SetPosition({4, 0, 0});
  w.Step(10);
  // With false the local position (0, 0) is kept, so the platform jumps to the carrier at x = 4
  // instead of staying where it was in the world.
  platform->transform().SetParent(&carrier->transform(), false);
  w.Step();
  EXPECT_TRUE(groundAt(4)) << "re-parented";
  w->DestroyImmediate(oldHolder);  // its old parent goes, and the watch on it with it
  w.Step(30);
  // This sets the position it already has; the line after it then has to get through as well. The
  // platform ends at -3 + 4 = 1.
  grandparent->transform().SetPosition({0, 0, 0});
  grandparent->transform().SetPosition({-3, 0, 0});  // twice in one frame: the last one counts
  w.Step();
  EXPECT_TRUE(groundAt(1)) << "moved by its new grandparent";
  EXPECT_FALSE(groundAt(4));
  // At 9 and 6 wide the platform spans 6 to 12. With just its position scaled it would end at 10,
  // so the probe at 11.5 checks the width too.
  grandparent->transform().SetLocalScale({3, 1, 1});
  w.Step();
  // The carrier 4 units from the grandparent at -3, three times as far now: the platform at 9,
  // 6 wide.
  EXPECT_TRUE(groundAt(11.5f)) << "scaled by it";
  EXPECT_FALSE(groundAt(1));
}

TEST_F(PhysicsBodies, AStaticColliderMovedLikeATweenCarriesWhatStandsOnIt) {
  // The top is at 0.5 and the crate, one unit high, starts with its centre at 1, so it rests on
  // the platform from the beginning.
  GameObject* platform = StaticBox("Platform", {0, 0}, {4, 1}, "Ground");
  GameObject* crate = Make("Crate", {0, 1});
  // Keeps the crate from tipping, so its centre height tells directly whether it sank.
  crate->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
  crate->AddComponent<engine::BoxCollider2D>();
  w.StepSeconds(0.5f);
  ASSERT_NEAR(Y(crate), 1.0f, 0.02f);

  for (int i = 1; i <= 50; ++i) {  // 1 unit per second to the right, then 1 up
    platform->transform().SetPosition({0.02f * static_cast<float>(i), 0, 0});
    w.Step();
  }
  // The lower bound leaves room for slipping while friction brings the crate up to the platform's
  // speed; the upper one makes sure it isn't thrown ahead.
  EXPECT_GT(X(crate), 0.75f) << "friction took it along";
  EXPECT_LE(X(crate), 1.01f);
  for (int i = 1; i <= 50; ++i) {
    // x stays at 1, where the first loop ended, so this part is a pure lift by one unit.
    platform->transform().SetPosition({1, 0.02f * static_cast<float>(i), 0});
    w.Step();
  }
  EXPECT_NEAR(Y(crate), 2.0f, 0.05f) << "lifted, not sunk into the platform";
}

struct TriggerPairCase {
  const char* name;
  bool weaponHasKinematicBody;
};

void PrintTo(const TriggerPairCase& c, std::ostream* os) { *os << c.name; }

// Runs the same tween with and without a kinematic body on the weapon; the boss has no body in
// either case.
class PhysicsTweenedTriggers : public PhysicsTest, public ::testing::WithParamInterface<TriggerPairCase> {};

// A thrown weapon and a boss are both moved by tweens, so Box2D never pairs them; their trigger
// contact must still arrive.
TEST_P(PhysicsTweenedTriggers, TriggersBetweenBodiesBox2DNeverPairsStillArrive) {
  GameObject* boss = StaticBox("Boss", {6, 0}, {2, 2}, "Boss");
  GameObject* weapon = StaticBox("Weapon", {0, 0}, {0.5f, 0.5f}, "Weapon", true);
  if (GetParam().weaponHasKinematicBody)
    weapon->AddComponent<Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  w.Step();
  // The centres are 6 - 0.35 * i apart and the half widths add up to 1.25, so the boxes first
  // overlap at i = 14, 1.1 apart. They still overlap at i = 20, with the weapon at 6 and the boss
  // at 5.
  for (int i = 1; i <= 20; ++i) {
    weapon->transform().SetPosition({0.3f * static_cast<float>(i), 0, 0});
    boss->transform().SetPosition({6 - 0.05f * static_cast<float>(i), 0, 0});
    w.Step();
  }
  // One entry although the overlap lasts several steps: a contact is reported when it begins.
  EXPECT_EQ(Log(weapon).triggers, std::vector<std::string>{"Boss"});
  EXPECT_EQ(Log(boss).triggers, std::vector<std::string>{"Weapon"});
  EXPECT_TRUE(Log(boss).collisions.empty());

  // Out and in again is a new contact.
  weapon->transform().SetPosition({-5, 0, 0});
  // Gives the old contact time to end; without these steps the way out and back would be a single
  // jump.
  w.Step(2);
  // Exactly the boss's centre, where the tween left it.
  weapon->transform().SetPosition({5, 0, 0});
  w.Step(2);
  EXPECT_EQ(Log(boss).triggers.size(), 2u);
}

TEST_F(PhysicsBodies, APieceSetInPlaceRightAfterItIsMadeStaysStatic) {
  Ground();
  GameObject* star = StaticBox("Star", {0, 5}, {1, 1}, "Item", true);
  // Moved before any step has run, so this must count as placing and not as the motion of a tween,
  // which could set off a trigger between two static colliders.
  star->transform().SetPosition({0, 0.5f});  // as a level builder places what it creates
  w.Step(5);
  EXPECT_TRUE(Log(star).triggers.empty()) << "static against static: quiet";
  // The star now spans 0 to 1 in height, so a probe at 0.9 finds it at its new place, not at 5
  // where it was made.
  EXPECT_NE(engine::Physics2D::OverlapCircle({0, 0.9f}, 0.05f, engine::LayerMask::Named({"Item"})), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bodies, PhysicsTweenedTriggers,
                         ::testing::Values(TriggerPairCase{"no_body", false}, TriggerPairCase{"kinematic", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodies, ABodyAddedLaterTakesTheCollidersAndOneRemovedLeavesThemStatic) {
  Ground();
  GameObject* g = Make("Crate", {0, 3});
  g->AddComponent<engine::BoxCollider2D>();
  w.StepSeconds(0.5f);
  EXPECT_NEAR(Y(g), 3.0f, 1e-5f) << "no body: static";

  auto* rb = g->AddComponent<Rigidbody2D>();
  // Checked before any step: the collider joins the body as soon as that is added.
  EXPECT_EQ(g->GetComponent<engine::BoxCollider2D>()->attachedRigidbody(), rb);
  w.StepSeconds(1.5f);
  EXPECT_NEAR(Y(g), 1.0f, 0.05f) << "fell onto the ground";

  // The crate is sent upwards and its body disabled while it still moves, so neither that speed
  // nor gravity may carry on afterwards.
  rb->SetVelocity({0, 5});
  w.Step();
  rb->SetEnabled(false);
  // Read after the body is off, as the height the crate has to keep.
  const float y = Y(g);
  w.StepSeconds(0.5f);
  EXPECT_EQ(g->GetComponent<engine::BoxCollider2D>()->attachedRigidbody(), nullptr);
  EXPECT_NEAR(Y(g), y, 1e-5f);
  EXPECT_NE(engine::Physics2D::OverlapCircle({0, y}, 0.1f, engine::LayerMask::Everything()), nullptr)
      << "still a collider, now static";
}

TEST_F(PhysicsBodies, NothingMovesWhileTimeStands) {
  GameObject* ball = Ball("Ball", {0, 5});
  engine::Time::SetTimeScale(0);
  w.StepSeconds(1);
  EXPECT_NEAR(Y(ball), 5.0f, 1e-6f);
  // Time scale is static state; setting it back also shows that the ball takes up its fall again.
  // Half a second drops it by more than 1.2, from 5 to below 4.
  engine::Time::SetTimeScale(1);
  w.StepSeconds(0.5f);
  EXPECT_LT(Y(ball), 4.0f);
}

class PhysicsInterpolation : public PhysicsTest {
 protected:
  // A frame of 0.01 s against a step of 0.02 s leaves every other frame between two steps, where
  // interpolation has something to do.
  PhysicsInterpolation() : PhysicsTest(0.01f) {}  // two frames per step
};

TEST_F(PhysicsInterpolation, ABodyIsDrawnBetweenItsLastTwoSteps) {
  GameObject* g = Ball("Ball", {0, 0});
  Rigidbody2D& rb = Body(g);
  rb.SetGravityScale(0);
  rb.SetVelocity({1, 0});
  rb.SetInterpolate(true);
  w.Step(4);  // two steps: x = 0.04
  ASSERT_NEAR(X(g), 0.04f, 1e-5f);
  // Four frames end exactly on a step, so nothing is left over and alpha is 0.
  EXPECT_NEAR(engine::Physics2D::InterpolationAlpha(), 0.0f, 1e-4f);
  // Alpha 0 means the step before the last: the body is at 0.04 and is drawn at 0.02.
  EXPECT_NEAR(rb.InterpolatedPosition(0).x, 0.02f, 1e-5f) << "one step behind the physics";
  w.Step();  // half a step further, no new step
  EXPECT_NEAR(engine::Physics2D::InterpolationAlpha(), 0.5f, 1e-3f);
  // Halfway between 0.02 and 0.04.
  EXPECT_NEAR(rb.InterpolatedPosition(engine::Physics2D::InterpolationAlpha()).x, 0.03f, 1e-4f);
  // The offset is what to add to the real position to get the drawn one: 0.03 - 0.04 = -0.01.
  EXPECT_NEAR(rb.InterpolationOffset(0.5f).x, -0.01f, 1e-4f);

  rb.SetInterpolate(false);
  // With interpolation off the alpha is ignored and the current position is returned.
  EXPECT_NEAR(rb.InterpolatedPosition(0.5f).x, X(g), 1e-6f);
  rb.SetInterpolate(true);
  // A teleport must move the remembered previous position as well. If that stayed near 0.04, alpha
  // 0 would draw the body there instead of at 10.
  g->transform().SetPosition({10, 0, 0});
  w.Step(2);
  EXPECT_NEAR(rb.InterpolatedPosition(0).x, 10.0f, 0.011f) << "a teleport is not smeared across the screen";
}

// `add` puts the collider on an object at (1, 2) that already has its scale; `size` and `center`
// are the world bounds expected from it.
struct ShapeCase {
  const char* name;
  std::function<void(GameObject*)> add;
  Vector3 scale;
  Vector2 size;  // of the bounds
  Vector2 center;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PhysicsShapes : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PhysicsShapes, CollidersTakeTheirObjectsScaleAndOffset) {
  const ShapeCase& tc = GetParam();
  GameObject* g = Make("Shape", {1, 2});
  // Scaled before the collider exists, so its first shape has to take the scale in.
  g->transform().SetLocalScale(tc.scale);
  tc.add(g);
  // Fetched through the base class, so one body of checks serves all kinds, and read without a
  // step in between.
  const engine::Bounds2D b = g->GetComponent<engine::Collider2D>()->bounds();
  EXPECT_NEAR(b.size().x, tc.size.x, 0.02f);
  EXPECT_NEAR(b.size().y, tc.size.y, 0.02f);
  EXPECT_NEAR(b.center().x, tc.center.x, 0.02f);
  EXPECT_NEAR(b.center().y, tc.center.y, 0.02f);
}

// A circle can't become an ellipse: scaled by (2, 1) it takes the larger factor, so its default
// diameter of 1 becomes 2 both ways.
INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsShapes,
                         ::testing::Values(ShapeCase{"box",
                                                     [](GameObject* g) {
                                                       auto* c = g->AddComponent<engine::BoxCollider2D>();
                                                       c->SetSize({2, 1});
                                                       // The offset is scaled too: the centre is at 1 + 0.5
                                                       // * 2 = 2, and the width is 2 * 2 = 4.
                                                       c->SetOffset({0.5f, 0});
                                                     },
                                                     {2, 1, 1},
                                                     {4, 1},
                                                     {2, 2}},
                                           ShapeCase{"mirrored_box",
                                                     [](GameObject* g) {
                                                       auto* c = g->AddComponent<engine::BoxCollider2D>();
                                                       // A negative scale flips the offset but not the
                                                       // size: the centre is at 1 - 0.5 = 0.5 and the width
                                                       // stays 1.
                                                       c->SetOffset({0.5f, 0});
                                                     },
                                                     {-1, 1, 1},
                                                     {1, 1},
                                                     {0.5f, 2}},
                                           ShapeCase{"circle",
                                                     [](GameObject* g) { g->AddComponent<engine::CircleCollider2D>(); },
                                                     {2, 1, 1},
                                                     {2, 2},
                                                     {1, 2}},
                                           ShapeCase{"capsule",
                                                     [](GameObject* g) {
                                                       auto* c = g->AddComponent<engine::CapsuleCollider2D>();
                                                       c->SetSize({1, 3});
                                                     },
                                                     {1, 1, 1},
                                                     {1, 3},
                                                     {1, 2}},
                                           ShapeCase{"stretched_capsule",
                                                     [](GameObject* g) {  // round ends stay round
                                                       auto* c = g->AddComponent<engine::CapsuleCollider2D>();
                                                       // The height alone is scaled: 2 * 3 = 6, with the
                                                       // width, and so the radius of the ends, unchanged.
                                                       c->SetSize({1, 2});
                                                     },
                                                     {1, 3, 1},
                                                     {1, 6},
                                                     {1, 2}},
                                           ShapeCase{"short_capsule",
                                                     [](GameObject* g) {  // no longer than wide: a circle
                                                       auto* c = g->AddComponent<engine::CapsuleCollider2D>();
                                                       // The ends need a radius of half the width, 1, so
                                                       // the height can't be less than 2 and the bounds
                                                       // come out as 2 by 2.
                                                       c->SetSize({2, 1});
                                                     },
                                                     {1, 1, 1},
                                                     {2, 2},
                                                     {1, 2}},
                                           ShapeCase{"concave_polygon",
                                                     [](GameObject* g) {
                                                       // The points run from 0 to 2 on both axes around the
                                                       // object's own origin, so the centre is at (1 + 1, 2
                                                       // + 1).
                                                       g->AddComponent<engine::PolygonCollider2D>()->SetPoints(
                                                           {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});  // an L
                                                     },
                                                     {1, 1, 1},
                                                     {2, 2},
                                                     {2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodies, AConcavePolygonIsSolidOnlyWhereItIs) {
  GameObject* l = Make("L", {0, 0});
  l->AddComponent<engine::PolygonCollider2D>()->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  const auto all = engine::LayerMask::Everything();
  EXPECT_NE(engine::Physics2D::OverlapCircle({0.5f, 1.5f}, 0.1f, all), nullptr);
  EXPECT_NE(engine::Physics2D::OverlapCircle({1.5f, 0.5f}, 0.1f, all), nullptr);
  // The probe lies on the line from (2, 1) to (1, 2). If the polygon were replaced by its convex
  // hull, that edge would touch it.
  EXPECT_EQ(engine::Physics2D::OverlapCircle({1.5f, 1.5f}, 0.1f, all), nullptr) << "the notch";
}

// Copies of one template share the polygon made from their points; each box must still get its
// own size however sizes come and go, with more of them than are kept.
TEST_F(PhysicsBodies, BoxesOfManySizesEachKeepTheirOwnShape) {
  const auto all = engine::LayerMask::Everything();
  std::vector<std::pair<GameObject*, float>> boxes;
  for (int i = 0; i < 40; ++i) {
    // 7 and 11 have no common factor, so the widths go through 11 values from 1 to 3.5 in mixed
    // order and then repeat: i = 1 gives 2.75, i = 2 gives 1.75.
    const float width = 1.0f + static_cast<float>((i * 7) % 11) * 0.25f;
    // Ten units apart with a widest box of 3.5, so a probe can't hit a neighbour.
    boxes.emplace_back(StaticBox("Box" + std::to_string(i), {static_cast<float>(i) * 10.0f, 0}, {width, 1}), width);
  }
  // Probed after all boxes exist, so a later one that changed the shape of an earlier one would
  // show.
  for (const auto& [box, width] : boxes) {
    const float right = X(box) + width / 2;
    // One probe just inside the right edge and one just outside. Widths differ by at least 0.25,
    // which moves the edge by 0.125, so a box with another box's shape fails one of the two.
    EXPECT_NE(engine::Physics2D::OverlapCircle({right - 0.05f, 0}, 0.02f, all), nullptr) << box->name();
    EXPECT_EQ(engine::Physics2D::OverlapCircle({right + 0.05f, 0}, 0.02f, all), nullptr) << box->name();
  }
}

TEST_F(PhysicsBodies, SceneFilesSetTheBodyAndColliderFields) {
  // The collider is listed before the body on purpose of the check below, and bodyType 1 is the
  // kinematic type.
  auto asset = engine::TemplateAsset::FromText(R"({
    "name": "Crate", "layer": "Obstacle", "position": [0, 4],
    "components": [
      {"type": "BoxCollider2D", "size": [2, 0.5], "offset": [0, 0.25], "isTrigger": false,
       "material": {"friction": 0, "bounciness": 0.5}},
      {"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0, "freezeRotation": true, "mass": 3,
       "interpolate": true}
    ]})",
                                               "crate.json");
  GameObject* g = w->Instantiate(*asset);
  auto* rb = g->GetComponent<Rigidbody2D>();
  auto* box = g->GetComponent<engine::BoxCollider2D>();
  // Stops here if the body is missing, as the lines below use the pointer.
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->gravityScale(), 0.0f);
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_EQ(rb->mass(), 3.0f);
  EXPECT_TRUE(rb->interpolate());
  EXPECT_EQ(box->attachedRigidbody(), rb) << "listed before its body, still joins it";
  EXPECT_EQ(box->material().bounciness, 0.5f);
  // The object's height 4 plus the offset 0.25, available without a step.
  EXPECT_NEAR(box->bounds().center().y, 4.25f, 1e-4f);
  EXPECT_NEAR(box->bounds().size().x, 2.0f, 1e-4f);

  // Copied from the live object, not from the template, so the values must travel from component
  // to component.
  GameObject* copy = w->Instantiate(*g);
  EXPECT_EQ(copy->GetComponent<Rigidbody2D>()->mass(), 3.0f);
  EXPECT_NEAR(copy->GetComponent<engine::BoxCollider2D>()->size().y, 0.5f, 1e-6f);
}

}  // namespace
