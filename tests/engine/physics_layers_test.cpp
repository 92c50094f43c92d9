// The project's layer matrix, layer switches at run time, masked queries and the settings file.

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_settings.h"
#include "engine/serialization/fields.h"
#include "physics_fixture.h"

namespace {

using engine::GameObject;
using engine::LayerMask;
using physics_test::Layer;
using physics_test::PhysicsTest;
using physics_test::Vector2;

struct LayerCase {
  const char* mover;
  const char* target;
  bool collide;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.mover << " on " << c.target; }

class PhysicsLayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

// The ball starts at y = 2 and would touch the box's top at y = 1, after about 0.45 s of falling.
// If nothing stops it, 1.5 s of free fall covers about 11 units, so the two outcomes lie far apart
// and loose limits are enough.
TEST_P(PhysicsLayerMatrix, TheProjectMatrixDecidesWhoPassesThrough) {
  const LayerCase& tc = GetParam();
  GameObject* target = StaticBox("Target", {0, 0}, {4, 1}, tc.target);
  GameObject* ball = Ball("Ball", {0, 2}, tc.mover);
  w.StepSeconds(1.5f);
  if (tc.collide) {
    EXPECT_NEAR(Y(ball), 1.0f, 0.02f);
    EXPECT_EQ(Log(target).collisions.size(), 1u);
  } else {
    EXPECT_LT(Y(ball), -2.0f);
    EXPECT_TRUE(Log(target).collisions.empty());
    // An ignored pair must stay silent altogether, not turn into a trigger overlap.
    EXPECT_TRUE(Log(target).triggers.empty());
  }
}

// The generated names must be unique and made of letters, digits and underscores, so a mover and
// target pair may be listed just once, and layer names with spaces would not do here.
INSTANTIATE_TEST_SUITE_P(
    Project, PhysicsLayerMatrix,
    ::testing::Values(LayerCase{"Player", "Ground", true}, LayerCase{"Player", "Obstacle", true},
                      LayerCase{"Player", "Boss", true}, LayerCase{"PlayerThrough", "Ground", true},
                      LayerCase{"PlayerThrough", "Wall", true}, LayerCase{"PlayerThrough", "Obstacle", false},
                      LayerCase{"PlayerThrough", "Boss", false}, LayerCase{"PlayerThrough", "BossBullet", false},
                      LayerCase{"PlayerDie", "Ground", true}, LayerCase{"PlayerDie", "Obstacle", false},
                      LayerCase{"PlayerDie", "Wall", false}, LayerCase{"PlayerDie", "Item", false},
                      LayerCase{"BossBullet", "Boss", false}, LayerCase{"BossBullet", "Ground", true}),
    [](const auto& info) { return std::string(info.param.mover) + "_" + info.param.target; });

// The character's colliders sit on child objects, and it is their layers that switch.
class PhysicsLayerSwitch : public PhysicsTest {
 protected:
  // The body's own object is on Player but carries no collider, so its layer has no say in what
  // the character meets; the layer argument goes to the child that holds the circle.
  GameObject* Character(Vector2 at, const char* layer) {
    GameObject* body = Make("Character", at, "Player");
    body->AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
    GameObject* part = Make("Part", at, layer, &body->transform());
    part->AddComponent<engine::CircleCollider2D>();
    return body;
  }
  // Relies on Part being the first child that Character adds.
  static GameObject* Part(GameObject* character) { return &character->transform().GetChild(0)->gameObject(); }
};

TEST_F(PhysicsLayerSwitch, SwitchingToPassThroughDropsTheCharacterAtTheNextStep) {
  StaticBox("Block", {0, 0}, {4, 1}, "Obstacle");
  GameObject* character = Character({0, 1.5f}, "Player");
  w.StepSeconds(1);
  ASSERT_NEAR(Y(character), 1.0f, 0.02f) << "stands on the block";

  Part(character)->SetLayer(Layer("PlayerThrough"));
  w.Step(2);
  // Two free steps of 0.02 s give 9.81 * 0.04 = 0.39 downwards, while one gives just 0.2. The
  // limit of 0.3 therefore fails if the old contact still holds the character up during the first
  // step.
  EXPECT_LT(Body(character).velocity().y, -0.3f) << "falling freely from the first step on";
  w.StepSeconds(1);
  EXPECT_LT(Y(character), -1.0f);
}

TEST_F(PhysicsLayerSwitch, SwitchingBackLandsTheCharacterOnWhatItNowMeets) {
  GameObject* block = StaticBox("Block", {0, 0}, {4, 1}, "Obstacle");
  GameObject* character = Character({0, 1.1f}, "PlayerThrough");
  // One step from rest lowers the character by about 0.004, from 1.1 to 1.096. It is still clear
  // of the block, which it would touch at 1.0, so the switch comes before any overlap.
  w.Step(1);
  Part(character)->SetLayer(Layer("Player"));  // just above the block, falling
  w.StepSeconds(1);
  EXPECT_NEAR(Y(character), 1.0f, 0.02f);
  // The report names the object that holds the collider, not the one that holds the body.
  EXPECT_EQ(Log(block).collisions, std::vector<std::string>{"Part"});
}

// Here the layers stay as they are and the matrix changes instead, under a contact that already
// exists. The character must fall although nothing about its own objects was touched.
TEST_F(PhysicsLayerSwitch, IgnoringAPairAtRunTimeSeparatesItAtTheNextStep) {
  StaticBox("Block", {0, 0}, {4, 1}, "Obstacle");
  GameObject* character = Character({0, 1.5f}, "Player");
  w.StepSeconds(1);
  ASSERT_NEAR(Y(character), 1.0f, 0.02f);
  ASSERT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(Layer("Player"), Layer("Obstacle")));
  engine::Physics2D::IgnoreLayerCollision(Layer("Player"), Layer("Obstacle"));
  // Asked with the layers swapped, since ignoring a pair has to hold in both directions.
  EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(Layer("Obstacle"), Layer("Player")));
  w.StepSeconds(1);
  EXPECT_LT(Y(character), -1.0f);
}

using PhysicsQueries = PhysicsTest;

// The probe at y = 0.4 lies inside both Ground, which reaches up to 0.5, and Item, which spans 0
// to 1. The mask alone therefore decides which one is found, and the block at x = 4 is out of
// reach.
TEST_F(PhysicsQueries, OverlapCircleSeesOnlyTheMaskedLayers) {
  GameObject* ground = StaticBox("Ground", {0, 0}, {2, 1}, "Ground");
  GameObject* item = StaticBox("Item", {0, 0.5f}, {1, 1}, "Item", true);
  StaticBox("Block", {4, 0}, {1, 1}, "Obstacle");
  const Vector2 here{0, 0.4f};

  EXPECT_EQ(engine::Physics2D::OverlapCircle(here, 0.2f, LayerMask::Named({"Ground"}))->gameObject().name(), "Ground");
  EXPECT_EQ(engine::Physics2D::OverlapCircle(here, 0.2f, LayerMask::Named({"Item"}))->gameObject().name(), "Item");
  EXPECT_EQ(engine::Physics2D::OverlapCircle(here, 0.2f, LayerMask::Named({"Obstacle"})), nullptr);
  EXPECT_NE(engine::Physics2D::OverlapCircle({4, 0}, 0.2f, LayerMask::Named({"Obstacle"})), nullptr);
  EXPECT_EQ(engine::Physics2D::OverlapCircle({0, 3}, 0.2f, LayerMask::Everything()), nullptr) << "nothing there";
  EXPECT_EQ(engine::Physics2D::OverlapCircleAll(here, 0.2f, LayerMask::Named({"Ground", "Item"})).size(), 2u);

  // The flag is set through a static function and not on this world, so it is put back as soon as
  // the check is done. The counts further down also need it on, because Item is a trigger.
  engine::Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(engine::Physics2D::OverlapCircleAll(here, 0.2f, LayerMask::Everything()).size(), 1u);
  engine::Physics2D::SetQueriesHitTriggers(true);

  // Layer switches and disabling count at once, without waiting for a step.
  item->SetLayer(Layer("Ground"));
  // Item has just joined the Ground layer, so the same mask now finds two; disabling the ground's
  // collider next leaves Item alone.
  EXPECT_EQ(engine::Physics2D::OverlapCircleAll(here, 0.2f, LayerMask::Named({"Ground"})).size(), 2u);
  ground->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
  EXPECT_EQ(engine::Physics2D::OverlapCircleAll(here, 0.2f, LayerMask::Named({"Ground"})).size(), 1u);
}

// Probes through an OverlapRegion answer as OverlapCircle does: circles that touch an edge by a
// hair, that miss by a hair, reach out of the region, ask a masked-out layer, or find a trigger
// while queries skip triggers; a moving ball is seen where the last step left it.
TEST_F(PhysicsQueries, ARegionAnswersEveryProbeAsOverlapCircle) {
  StaticBox("Ground", {0, 0}, {2, 1}, "Ground");
  StaticBox("Block", {1.6f, 1.2f}, {0.4f, 0.4f}, "Obstacle");
  StaticBox("Zone", {-1.2f, 1}, {0.5f, 0.5f}, "Item", true);
  Ball("Ball", {0.2f, 2.5f}, "Obstacle");
  // Five steps take the ball from 2.5 down to about 2.44, so an answer based on its starting place
  // can differ from one based on where it is now.
  w.StepSeconds(0.1f);
  const LayerMask ground = LayerMask::Named({"Ground"}), deadly = LayerMask::Named({"Obstacle"});
  const LayerMask item = LayerMask::Named({"Item"});
  for (bool triggers : {true, false}) {
    engine::Physics2D::SetQueriesHitTriggers(triggers);
    // Built after the trigger flag is set, once for each value of it. All four colliders are on
    // these three layers and lie within the region's bounds, which is why probes with Everything,
    // or from outside the region, can be held to the same answer as OverlapCircle.
    const engine::OverlapRegion region({-2, -1}, {2, 3}, ground | deadly | item);
    int hits = 0, probes = 0;
    // The grid goes past the region by 0.5 in x and 0.25 in y. A step of 0.125 is exact in binary,
    // so the float loops do reach their end values: 41 by 37 points, with three radii and five
    // masks each.
    for (float x = -2.5f; x <= 2.5f; x += 0.125f)
      for (float y = -1.25f; y <= 3.25f; y += 0.125f)
        for (float r : {0.05f, 0.25f, 0.6f})
          for (LayerMask mask : {ground, deadly, item, LayerMask(ground | deadly), LayerMask::Everything()}) {
            const bool expected = engine::Physics2D::OverlapCircle({x, y}, r, mask) != nullptr;
            EXPECT_EQ(region.Circle({x, y}, r, mask), expected)
                << x << "," << y << " r " << r << " mask " << mask.value;
            hits += expected;
            ++probes;
          }
    // Agreement alone would prove little if every probe hit or every probe missed, so both kinds
    // must occur.
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, probes);
  }
  engine::Physics2D::SetQueriesHitTriggers(true);
  // Circles that all but touch the ground's top (y = 0.5, with Box2D's skin around it).
  const engine::OverlapRegion region({-2, -1}, {2, 3}, ground);
  // The centre is 0.2 above the top, so the radii run around 0.2 without the skin and around 0.19
  // with it, up to 0.001 either way. No outcome is fixed here; the two queries just have to agree
  // on each side of the edge.
  for (float gap = -1e-3f; gap <= 1e-3f; gap += 1e-4f)
    for (float skin : {0.0f, 0.01f}) {
      const float r = 0.2f - skin + gap;
      EXPECT_EQ(region.Circle({0, 0.7f}, r, ground), engine::Physics2D::OverlapCircle({0, 0.7f}, r, ground) != nullptr)
          << "radius " << r;
    }
}

TEST_F(PhysicsQueries, RaycastFindsTheNearestMaskedColliderAhead) {
  StaticBox("Near", {0, 0}, {1, 1}, "Obstacle");
  StaticBox("Far", {3, 0}, {1, 1}, "Wall");
  StaticBox("Zone", {-2, 0}, {1, 1}, "Item", true);

  // The ray starts at x = -5 and first crosses Zone, which the mask leaves out. It then meets
  // Near's left face at -0.5, hence a distance of 4.5 and a normal pointing back along the ray.
  engine::RaycastHit2D hit = engine::Physics2D::Raycast({-5, 0}, {1, 0}, 20, LayerMask::Named({"Obstacle", "Wall"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "Near");
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

  // Near is in the way but masked out, so it must not block the ray.
  EXPECT_EQ(engine::Physics2D::Raycast({-5, 0}, {1, 0}, 20, LayerMask::Named({"Wall"})).collider->gameObject().name(),
            "Far");
  // A reach of 4 ends at x = -1, half a unit short of Near.
  EXPECT_FALSE(engine::Physics2D::Raycast({-5, 0}, {1, 0}, 4, LayerMask::Named({"Obstacle"}))) << "out of reach";
  // Without a distance or mask the defaults apply, and the trigger Zone counts as the nearest hit.
  EXPECT_EQ(engine::Physics2D::Raycast({-5, 0}, {1, 0}).collider->gameObject().name(), "Zone");
  engine::Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(engine::Physics2D::Raycast({-5, 0}, {1, 0}).collider->gameObject().name(), "Near");
  engine::Physics2D::SetQueriesHitTriggers(true);
}

TEST(PhysicsSettingsFile, ReadsTheMatrixAndNamesWhatIsWrong) {
  const engine::Json ok = engine::Json::parse(R"({
    "layers": ["Default", "A", "B", "C"],
    "gravity": [0, -5],
    "ignore": [["A", "B"]],
    "collideOnlyWith": {"C": ["A"]} })");
  // Layers are numbered in the order listed, so Default is 0, A is 1, B is 2 and C is 3. The
  // ignored pair works both ways, and collideOnlyWith leaves C with A alone, which rules out
  // Default and even C itself.
  const engine::PhysicsSettings s = engine::PhysicsSettings::Parse(ok, "physics.json");
  EXPECT_EQ(s.gravity, (Vector2{0, -5}));
  EXPECT_FALSE(s.matrix.Collides(1, 2));
  EXPECT_FALSE(s.matrix.Collides(2, 1));
  EXPECT_TRUE(s.matrix.Collides(1, 1));
  EXPECT_TRUE(s.matrix.Collides(3, 1));
  EXPECT_FALSE(s.matrix.Collides(3, 0));
  EXPECT_FALSE(s.matrix.Collides(3, 3));

  struct Bad {
    const char* json;
    const char* message;
  };
  // Each text is valid JSON with wrong content, so the error has to come from Parse. Its message
  // must give the path to the faulty entry as well as the file name.
  for (const Bad& bad :
       {Bad{R"({"layers": ["A"], "ignore": [["A", "Nope"]]})", "ignore[0][1]: no layer named 'Nope'"},
        Bad{R"({"layers": ["A"], "ignore": [["A"]]})", "ignore[0]: expected a pair"},
        Bad{R"({"layers": ["A"], "collideOnlyWith": {"Z": []}})", "collideOnlyWith.Z: no layer named 'Z'"}}) {
    try {
      engine::PhysicsSettings::Parse(engine::Json::parse(bad.json), "physics.json");
      // Reached just when Parse throws nothing. An exception of another type passes the catch
      // below and fails the test too.
      ADD_FAILURE() << "accepted " << bad.json;
    } catch (const engine::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("physics.json"), std::string::npos) << e.what();
    }
  }
}

TEST(PhysicsSettingsFile, TheProjectFileNamesTheGamesLayers) {
  const engine::PhysicsSettings& s = engine::PhysicsSettings::Project();
  for (const char* name :
       {"Player", "PlayerThrough", "PlayerDie", "Ground", "Item", "Obstacle", "Wall", "Boss", "BossBullet", "Weapon"})
    EXPECT_GE(engine::Layers::NameToLayer(name), 0) << name;
  EXPECT_EQ(s.gravity, (Vector2{0, -9.81f}));
}

TEST(PhysicsLayerMaskField, ReadsNamesOrBits) {
  engine::ReadContext ctx("test.json");
  LayerMask mask;
  engine::FieldCodec<LayerMask>::Read(engine::Json::parse(R"(["Ground", "Wall"])"), mask, ctx);
  EXPECT_EQ(mask.value, LayerMask::Named({"Ground", "Wall"}).value);
  engine::FieldCodec<LayerMask>::Read(engine::Json(6), mask, ctx);
  // The same mask object takes both reads, so the number has to replace the named layers rather
  // than add to them; 6 sets bits 1 and 2.
  EXPECT_EQ(mask.value, 6u);
  EXPECT_THROW(engine::FieldCodec<LayerMask>::Read(engine::Json::parse(R"(["Nope"])"), mask, ctx), engine::FieldError);
}

}  // namespace
