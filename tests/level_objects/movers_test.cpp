// Back-and-forth movers and screen-edge walls.

#include <algorithm>
#include <cmath>

#include "data/level_data.h"
#include "engine/animation/animator.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "level_objects/animator_position_component.h"
#include "level_objects/auto_fit_wall.h"
#include "level_objects_fixture.h"
#include "player/player_controller.h"

namespace level_objects_test {
namespace {

using quillbox::AnimatorPositionComponent;
using quillbox::JsAnimatorPosition;
using quillbox::JsItemData;
using quillbox::TypeMoveTransform;

// Builds a level record with the three parts these tests vary: kind, place and movement. Assigning
// `animatorPosition` is what makes the record carry a movement; a record left without one lets the
// template's own settings stand, which is the other case tested below.
JsItemData Placed(TypeItem type, Vector3 at, JsAnimatorPosition movement) {
  JsItemData record;
  record.type = type;
  record.localPosition = at;
  record.animatorPosition = movement;
  return record;
}

// The braces fill JsAnimatorPosition by position, so the arguments must stay in its member order.
// `delta` is a distance and `seconds` a time, but both are floats, so swapping them at a call
// still compiles.
JsAnimatorPosition Movement(TypeMoveTransform type, bool byTween, float delta, float seconds, bool flip) {
  return {type, byTween, delta, seconds, flip};
}

// Follows a mover frame by frame: where it went and how often it turned.
struct Path {
  // Both limits start far outside the heights used here, so the first sampled frame replaces them.
  // If no frame is sampled, minY stays above maxY.
  float minY = 1e9f, maxY = -1e9f;
  int turns = 0;
};

// Steps the world and samples after each frame, so the position before the first step is not part
// of the path. A turn is a change in the sign of the local x scale, the way a mover mirrors
// itself.
Path Follow(testing_support::HeadlessWorld& w, GameObject* g, float seconds) {
  Path p;
  // Read before the first step, so a mover that is already mirrored does not count as having
  // turned.
  float sign = g->transform().localScale().x;
  for (float t = 0; t < seconds; t += w.dt()) {
    w.Step();
    const Vector3 at = g->transform().localPosition();
    p.minY = std::min(p.minY, at.y);
    p.maxY = std::max(p.maxY, at.y);
    // The product is negative only when the scale's sign differs from the last one seen. Going
    // from 1 to -1 gives -1 and counts; `sign` then becomes -1, so the next frame gives +1 and the
    // same turn is not counted again.
    if (g->transform().localScale().x * sign < 0) {
      ++p.turns;
      sign = -sign;
    }
  }
  return p;
}

// Runs the whole trip twice, since the initial flip must change only which way the mover faces and
// not its path. Placed at y = 2 with a delta of 5 going down, it must reach 2 - 5 = -3 after one
// second in both passes.
TEST_F(LevelObjectsTest, TweenMoverTravelsDeltaTurnsAndComesBack) {
  for (bool flip : {false, true}) {
    SCOPED_TRACE(flip ? "flipped at first" : "not flipped");
    GameObject* mover = Spawn(TypeItem::BarrierMoveVertical);
    JsItemData::SetDataToObject(Placed(TypeItem::BarrierMoveVertical, {1, 2, 0},
                                       Movement(TypeMoveTransform::Move_Vertical_To_Bottom, true, 5, 1, flip)),
                                *mover);
    // This frame is already part of the motion, hence the loose tolerance on y below. It also
    // comes before Follow, so the initial mirroring is in place when Follow reads its starting
    // sign.
    w.Step();
    EXPECT_FLOAT_EQ(mover->transform().localScale().x, flip ? -1.0f : 1.0f) << "mirrored before it moves";
    EXPECT_NEAR(mover->transform().localPosition().y, 2, 0.11f) << "starts where the level placed it";

    // One second out: 5 units down, turning at the bottom.
    const Path down = Follow(w, mover, 1.0f);
    EXPECT_NEAR(down.minY, -3, 0.11f);  // within one frame of motion
    EXPECT_EQ(down.turns, 1);
    EXPECT_NEAR(mover->transform().localPosition().x, 1, 1e-5f) << "a vertical mover keeps its x";

    // Back up and out again: two more turns, never past either end.
    const Path more = Follow(w, mover, 2.0f);
    // The wide tolerance only shows that each end was reached between two samples. The strict
    // limits that follow allow no more than rounding, so an overshoot at either end fails.
    EXPECT_NEAR(more.maxY, 2, 0.11f);
    EXPECT_NEAR(more.minY, -3, 0.11f);
    EXPECT_GE(std::min(down.minY, more.minY), -3 - 1e-4f) << "never past the end";
    EXPECT_LE(more.maxY, 2 + 1e-4f);
    EXPECT_EQ(more.turns, 2);
    // Removed at once, so the second pass starts in a world without the first mover.
    engine::World::Get().DestroyImmediate(mover);
  }
}

// Checks direction halfway through the outward trip, before any turn can confuse the sign. With a
// delta of 2 over one second, half a second should give 1 unit along the expected axis; the other
// axis expects 0, so sideways drift fails as well.
TEST_F(LevelObjectsTest, TweenMoverGoesEachWay) {
  struct Case {
    TypeMoveTransform type;
    Vector3 expected;
  };
  for (const Case& c : {Case{TypeMoveTransform::Move_Horizontal_To_Left, {-2, 0, 0}},
                        Case{TypeMoveTransform::Move_Vertical_To_Up, {0, 2, 0}},
                        Case{TypeMoveTransform::Move_Horizontal_To_Right, {2, 0, 0}},
                        Case{TypeMoveTransform::Move_Vertical_To_Bottom, {0, -2, 0}}}) {
    SCOPED_TRACE(std::string(quillbox::ToName(c.type)));
    GameObject* mover = Spawn(TypeItem::BarrierMove);
    JsItemData::SetDataToObject(Placed(TypeItem::BarrierMove, {}, Movement(c.type, true, 2, 1, false)), *mover);
    w.StepSeconds(0.5f);
    const Vector3 half = mover->transform().localPosition();
    EXPECT_NEAR(half.x, c.expected.x * 0.5f, 0.1f);
    EXPECT_NEAR(half.y, c.expected.y * 0.5f, 0.1f);
    engine::World::Get().DestroyImmediate(mover);
  }
}

// A record without a movement must leave the template's settings in force, and saving the object
// must then write those settings out.
TEST_F(LevelObjectsTest, TemplatesMoveWithTheirOwnSettingsWhenTheRecordHasNone) {
  GameObject* mover = Spawn(TypeItem::BarrierMoveVertical);
  JsItemData record;
  record.type = TypeItem::BarrierMoveVertical;
  JsItemData::SetDataToObject(record, *mover);
  const JsAnimatorPosition own = mover->GetComponent<AnimatorPositionComponent>()->GetMovementSettings();
  EXPECT_EQ(own.type, TypeMoveTransform::Move_Vertical_To_Up);
  EXPECT_TRUE(own.isMoveByTween);
  EXPECT_GT(own.delta, 0);
  EXPECT_GT(own.timeToMove, 0);
  // Half the outward time with a bound of only 0.3 of the distance leaves room for easing and
  // frame timing: a delta of 2 would have to pass 0.6. The bound is measured from height 0, so it
  // relies on the mover starting there.
  const Path p = Follow(w, mover, own.timeToMove * 0.5f);
  EXPECT_GT(p.maxY, own.delta * 0.3f) << "it goes up first";

  const JsItemData saved = JsItemData::FromObject(TypeItem::BarrierMoveVertical, *mover);
  ASSERT_TRUE(saved.animatorPosition);
  // Compares the whole settings struct, so a field lost on the way from object to record shows up
  // here.
  EXPECT_EQ(*saved.animatorPosition, own);
}

// Clip mode plays a named state for up and left only; the default state runs otherwise.
TEST_F(LevelObjectsTest, ClipMoverPlaysTheStateOfItsDirection) {
  struct Case {
    TypeMoveTransform type;
    const char* state;
  };
  // Right and down have no state of their own, so both expect "Fly", the default state.
  for (const Case& c : {Case{TypeMoveTransform::Move_Horizontal_To_Left, "moveHorizontal"},
                        Case{TypeMoveTransform::Move_Vertical_To_Up, "moveVertical"},
                        Case{TypeMoveTransform::Move_Horizontal_To_Right, "Fly"},
                        Case{TypeMoveTransform::Move_Vertical_To_Bottom, "Fly"}}) {
    SCOPED_TRACE(std::string(quillbox::ToName(c.type)));
    GameObject* bird = Spawn(TypeItem::Bird);
    JsItemData::SetDataToObject(Placed(TypeItem::Bird, {0, 1, 0}, Movement(c.type, false, 5, 3, false)), *bird);
    w.StepSeconds(1);
    auto* anim = bird->GetComponent<AnimatorPositionComponent>()->anim.Get();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, c.state);
    EXPECT_NEAR(bird->transform().localPosition().y, 1, 1e-5f) << "the clip moves the body, not the placed root";
    // The position is local to the placed root, so it shows only what the clip does, wherever the
    // level put the bird.
    const Vector3 body = bird->transform().Find("Body")->localPosition();
    // The std::string makes this a comparison of text; comparing the two `const char*` values
    // would compare addresses.
    const bool named = std::string(c.state) != "Fly";
    // Adding both absolute offsets accepts movement along either axis and in either direction.
    // Comparing the result with `named` tests both ways: a named state must move the body by more
    // than 0.5, and "Fly" must not.
    EXPECT_EQ(std::fabs(body.x) + std::fabs(body.y) > 0.5f, named) << "only a named state moves the body";
    engine::World::Get().DestroyImmediate(bird);
  }
}

// Adds a tagged main camera for walls to fit themselves to. It sits at x = 16.9, so a wall that
// took the world's origin for the screen's centre would miss its edge; an orthographic size of 5
// makes the view 10 units high.
class WallTest : public LevelObjectsTest {
 protected:
  WallTest() {
    GameObject* cam = w->CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({16.9f, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
  }
  // The screen size is shared by the whole process, so it is put back for the tests that run
  // afterwards.
  ~WallTest() override { engine::Screen::SetSize(savedW, savedH); }

  // Sets the flags and the starting place before the caller steps the world. A wall that fits
  // itself leaves `at` on x and y, while one with isAutoFit off must stay there.
  GameObject* Wall(bool autoFit, bool left, Vector3 at) {
    GameObject* wall = engine::Instantiate(*engine::Resources::Load<engine::TemplateAsset>("prefabs/Wall"));
    auto* fit = wall->GetComponent<quillbox::AutoFitWall>();
    fit->isAutoFit = autoFit;
    fit->isLeft = left;
    wall->transform().SetPosition(at);
    return wall;
  }

  engine::Camera* camera = nullptr;
  // Initialized before the test body runs, so these hold the size from before the test changes it.
  int savedW = engine::Screen::width(), savedH = engine::Screen::height();
};

TEST_F(WallTest, SitsAtItsEdgeOnTheIntegerHalfHeight) {
  engine::Screen::SetSize(1920, 1081);
  GameObject* left = Wall(true, true, {3, 3, 0.5f});
  GameObject* right = Wall(true, false, {3, 3, 0.5f});
  GameObject* kept = Wall(false, true, {3, 3, 0.5f});
  w.Step();

  const Vector3 l = camera->ScreenToWorldPoint({0, 540, 0});
  const Vector3 r = camera->ScreenToWorldPoint({1920, 540, 0});
  const float trueMiddle = camera->ScreenToWorldPoint({0, 540.5f, 0}).y;
  ASSERT_GT(std::fabs(l.y - trueMiddle), 1e-3f) << "the case must tell 540 from 540.5";

  EXPECT_NEAR(left->transform().position().x, l.x, 1e-4f);
  EXPECT_NEAR(left->transform().position().y, l.y, 1e-5f);
  EXPECT_NEAR(right->transform().position().x, r.x, 1e-4f);
  EXPECT_NEAR(right->transform().position().y, r.y, 1e-5f);
  // The view is 10 units high, so its width is 10 * 1920 / 1081, about 17.76 units. This checks
  // the expected edges themselves, apart from the walls.
  EXPECT_NEAR(r.x - l.x, 2 * 5 * 1920.0f / 1081.0f, 1e-3f);
  EXPECT_FLOAT_EQ(left->transform().position().z, 0.5f) << "keeps its own depth";
  EXPECT_EQ(kept->transform().position(), (Vector3{3, 3, 0.5f})) << "isAutoFit false keeps its place";
}

TEST_F(WallTest, TemplateIsASolidWallOnItsLayer) {
  GameObject* wall = Wall(true, true, {});
  EXPECT_EQ(wall->layer(), engine::Layers::NameToLayer("Wall"));
  auto* box = wall->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isTrigger());
  EXPECT_GE(box->size().y, 2 * camera->orthographicSize) << "covers the screen's height";
}

// Lays a floor of thirteen ground pieces from x = -6 to 6, past both walls. Their pivots are at y
// = -4 and their tops one unit higher, which is why the character's feet start at -3.
TEST_F(WallTest, TurnsTheRunningCharacterAround) {
  for (float x = -6; x <= 6; x += 1) Spawn(TypeItem::Ground, {x, -4, 0});
  GameObject* right = Wall(false, false, {4, 0, 0});
  Wall(false, true, {-4, 0, 0});
  GameObject* character = Character({0, -3, 0});
  auto* player = character->GetComponent<quillbox::PlayerController>();
  // Character() turns gravity off so that other tests can place it by hand; running on the floor
  // needs it back.
  character->GetComponent<engine::Rigidbody2D>()->SetGravityScale(3);
  player->SetCanMove(true);

  float maxX = -1e9f;
  bool turnedLeft = false, turnedRight = false;
  // Stops as soon as both turns are seen; 250 frames is the limit if one never comes.
  for (int frame = 0; frame < 250 && !(turnedLeft && turnedRight); ++frame) {
    w.Step();
    maxX = std::max(maxX, character->transform().position().x);
    if (player->moveInput() < 0) turnedLeft = true;
    // Counts only after a left turn, so the character's first run to the right is not mistaken for
    // the left wall turning it.
    if (turnedLeft && player->moveInput() > 0) turnedRight = true;
  }
  EXPECT_TRUE(turnedLeft) << "the right wall sends it left";
  EXPECT_TRUE(turnedRight) << "the left wall sends it right again";
  EXPECT_LT(maxX, right->transform().position().x) << "it never passes the wall";
  EXPECT_EQ(reports.deaths, 0);
}

}  // namespace
}  // namespace level_objects_test
