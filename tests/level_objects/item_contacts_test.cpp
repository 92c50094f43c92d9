// What a touch of the character does to each kind of level object.

#include "data/level_data.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider_2d.h"
#include "level_objects/barrierr_chec_collision.h"
#include "level_objects/item_check_collider.h"
#include "level_objects/item_special_check_collider.h"
#include "level_objects_fixture.h"

namespace level_objects_test {
namespace {

using quillbox::JsItemData;

TEST_F(LevelObjectsTest, StarIsEatenOnceAndLeavesItsSparklePlaying) {
  GameObject* star = Spawn(TypeItem::Star, {3, 1, 0});
  // The Ref turns false once the object is destroyed, so it can be asked after the step that
  // removes the star, when the raw pointer no longer may be used.
  const Ref<GameObject> starRef(star);
  const Ref<GameObject> effect(star->GetComponent<quillbox::ItemCheckCollider>()->effect);
  ASSERT_TRUE(effect);
  EXPECT_FALSE(effect->activeSelf());
  w.Step();

  // Starts six units from the star and takes one step there, which shows that nothing is reported
  // without a touch.
  GameObject* character = Character({-3, 1, 0});
  AddFeetCollider(character);  // two colliders of one character enter in the same step
  w.Step();
  EXPECT_TRUE(reports.eaten.empty());

  // Both colliders now reach the star within one step, yet exactly one report may come of it.
  PutCentreAt(character, {3, 1, 0});
  w.Step();
  EXPECT_FALSE(starRef) << "the star is gone at the end of the frame";
  ASSERT_EQ(reports.eaten.size(), 1u);
  EXPECT_EQ(reports.eaten[0], (Item{TypeItem::Star, 1, 0, 1}));
  ASSERT_TRUE(effect) << "the sparkle outlives the star";
  EXPECT_TRUE(effect->activeInHierarchy());

  // A second is enough both for a late duplicate report to turn up and for the sparkle to finish.
  w.StepSeconds(1);
  EXPECT_EQ(reports.eaten.size(), 1u);
  EXPECT_FALSE(effect) << "the sparkle removes itself once played";
}

TEST_F(LevelObjectsTest, StarOfTheBonusShowsNoSparkle) {
  GameObject* star = Spawn(TypeItem::Star, {0, 1, 0});
  // Has to be set before the touch, since it decides what the touch does with the effect.
  star->GetComponent<quillbox::ItemCheckCollider>()->SetIsAllowShowEffect(false);
  const Ref<GameObject> effect(star->GetComponent<quillbox::ItemCheckCollider>()->effect);
  GameObject* character = Character();
  PutCentreAt(character, {0, 1, 0});
  w.Step();
  EXPECT_EQ(reports.eaten.size(), 1u);
  EXPECT_FALSE(effect) << "never shown, it goes with the star";
}

TEST_F(LevelObjectsTest, LifeHandsOverOneLife) {
  Spawn(TypeItem::Live, {0, 1, 0});
  // Placed on the item before the first step, so that single step already finds the contact.
  PutCentreAt(Character(), {0, 1, 0});
  w.Step();
  ASSERT_EQ(reports.eaten.size(), 1u);
  EXPECT_EQ(reports.eaten[0].type, TypeItem::Live);
  EXPECT_EQ(reports.eaten[0].live, 1);
}

TEST_F(LevelObjectsTest, SpringReportsEveryTouchBouncesAndStays) {
  GameObject* spring = Spawn(TypeItem::Spring, {0, 0, 0});
  const Ref<GameObject> springRef(spring);
  auto* anim = spring->GetComponent<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  GameObject* character = Character({-4, 0, 0});
  w.Step(2);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Idle"));

  // The count of reports must equal the number of touches so far: one for each arrival, none for
  // staying or leaving.
  for (int touch = 1; touch <= 3; ++touch) {
    character->transform().SetPosition({0, 0, 0});
    w.Step();
    ASSERT_EQ(reports.eaten.size(), static_cast<size_t>(touch));
    EXPECT_EQ(reports.eaten.back().type, TypeItem::Spring);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Bounce")) << "touch " << touch;
    ASSERT_TRUE(springRef);
    // Leaving ends the contact, so the next round is a new touch; the half second lets the
    // animation return to Idle before it is asked to bounce again.
    character->transform().SetPosition({-4, 0, 0});
    w.StepSeconds(0.5f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Idle")) << "the bounce settles";
  }
  EXPECT_TRUE(springRef);
  // Unlike a star, the spring keeps both its object and an enabled collider, which later touches
  // depend on.
  EXPECT_TRUE(spring->GetComponent<engine::Collider2D>()->enabled());
}

TEST_F(LevelObjectsTest, SpecialItemCarrierHandsOverOnceEvenToTwoColliders) {
  // Built as a level builds it: the record names the special item.
  JsItemData record;
  record.type = TypeItem::Special_Item;
  record.typeSpecialItem = TypeSpecialItem::Freeze;
  record.localPosition = {2, 1, 0};
  GameObject* carrier = Spawn(TypeItem::Special_Item);
  // Supplies the special item as well as the position {2, 1, 0}, which Spawn was not given; the
  // character is put there further down.
  JsItemData::SetDataToObject(record, *carrier);
  const Ref<GameObject> carrierRef(carrier);
  EXPECT_EQ(carrier->GetComponent<quillbox::ItemSpecialCheckCollider>()->SpecialItem(), TypeSpecialItem::Freeze);

  GameObject* character = Character({-3, 1, 0});
  // A second collider on the same character makes two contacts possible in one step, the case in
  // which a hand-over could happen twice.
  AddFeetCollider(character);
  w.Step();
  PutCentreAt(character, {2, 1, 0});
  w.Step();
  ASSERT_EQ(reports.special.size(), 1u);
  EXPECT_EQ(reports.special[0].first.type, TypeItem::Special_Item);
  EXPECT_EQ(reports.special[0].second, TypeSpecialItem::Freeze);
  EXPECT_TRUE(reports.eaten.empty()) << "a carrier is no collectible";
  EXPECT_FALSE(carrierRef);
}

TEST_F(LevelObjectsTest, SpecialItemCarrierIgnoresSolidContactsAndLaterTouches) {
  GameObject* carrier = Spawn(TypeItem::Special_Item, {0, 1, 0});
  auto* component = carrier->GetComponent<quillbox::ItemSpecialCheckCollider>();
  // With the trigger switched off the same overlap arrives as a solid contact.
  carrier->GetComponent<engine::Collider2D>()->SetIsTrigger(false);
  GameObject* character = Character();
  PutCentreAt(character, {0, 1, 0});
  w.Step();
  EXPECT_TRUE(reports.special.empty()) << "a solid contact hands nothing over";
  EXPECT_FALSE(component->isEat);

  component->isEat = true;  // as after a first hand-over
  carrier->GetComponent<engine::Collider2D>()->SetIsTrigger(true);
  // Moves out and steps once, so that putting the character back is a fresh trigger contact; the
  // empty list then comes from isEat and not from a contact that never began.
  character->transform().SetPosition({-4, 0, 0});
  w.Step();
  PutCentreAt(character, {0, 1, 0});
  w.Step();
  EXPECT_TRUE(reports.special.empty());
}

// Every deadly kind kills on a solid hit, and is harmless as a trigger.
class ObstacleContact : public LevelObjectsTest, public ::testing::WithParamInterface<TypeItem> {};

TEST_P(ObstacleContact, KillsOnlyOnASolidContact) {
  GameObject* obstacle = Spawn(GetParam(), {0, 0, 0});
  // Searches the children too, because the deadly part need not sit on the root of the spawned
  // object.
  auto* deadly = obstacle->GetComponentInChildren<quillbox::BarrierrChecCollision>();
  ASSERT_NE(deadly, nullptr);
  auto* collider = deadly->GetComponent<engine::Collider2D>();
  ASSERT_NE(collider, nullptr) << "the contact component sits with its collider";
  ASSERT_FALSE(collider->isTrigger());
  // Where the collider's centre is now: movers and the hammer are on their way.
  auto hit = [collider] {
    return collider->transform().TransformPoint({collider->offset().x, collider->offset().y, 0});
  };
  GameObject* character = Character({-5, 0, 0});
  w.Step();

  // The harmless contact is tried first, while the character is still alive and the death count is
  // zero.
  collider->SetIsTrigger(true);
  PutCentreAt(character, hit());
  w.Step();
  EXPECT_EQ(reports.deaths, 0) << "a trigger contact does nothing";

  // The step apart ends the trigger contact, so the solid one that follows begins anew.
  character->transform().SetPosition({-5, 0, 0});
  w.Step();
  collider->SetIsTrigger(false);
  // The position is asked for again, as a moving obstacle has gone on during the steps since the
  // first hit.
  PutCentreAt(character, hit());
  w.Step();
  EXPECT_EQ(reports.deaths, 1);
}

// Names each case after its kind, so a failure tells which obstacle it was; test names must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DeadlyKinds, ObstacleContact,
                         ::testing::Values(TypeItem::Barrier, TypeItem::Thorns, TypeItem::BarrierMove,
                                           TypeItem::BarrierMoveVertical, TypeItem::Bird, TypeItem::Rope_Hammer),
                         [](const auto& info) { return std::string(quillbox::ToName(info.param)); });

TEST_F(LevelObjectsTest, GroundAndOtherThingsAreIgnored) {
  Spawn(TypeItem::Ground, {0, -1, 0});
  GameObject* star = Spawn(TypeItem::Star, {0, 1, 0});
  const Ref<GameObject> starRef(star);
  // A falling body that is no character touches both.
  GameObject* rock = w->CreateGameObject("Rock");
  // On the character's layer, so the layer alone must not be enough for the star to take the rock
  // for a character.
  rock->SetLayer(engine::Layers::NameToLayer("Player"));
  rock->AddComponent<engine::Rigidbody2D>();
  rock->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
  rock->transform().SetPosition({0, 1, 0});
  w.StepSeconds(1);
  EXPECT_TRUE(starRef);
  EXPECT_LT(rock->transform().position().y, 0.5f) << "it fell through the star onto the ground";
  // With a radius of 0.3 the rock comes to rest 0.3 above the surface; the two bounds catch one
  // held up by the star and one that fell through the ground.
  EXPECT_GT(rock->transform().position().y, -0.2f);

  PutCentreAt(Character(), {0, 0.5f, 0});
  w.Step();
  EXPECT_EQ(reports.deaths, 0);
  EXPECT_TRUE(reports.special.empty());
}

}  // namespace
}  // namespace level_objects_test

namespace level_objects_test {
namespace {

// The character running along the ground into one object, as in a level.
struct RunCase {
  TypeItem type;
  bool dies;
  // The number of reports in reports.eaten, which a spring adds to as well although it stays in
  // place.
  size_t eaten;
  float minRise;  // how high the feet get above the ground at least
};

class RunningInto : public LevelObjectsTest, public ::testing::WithParamInterface<RunCase> {};

// Lays a floor, sets one object in the way, lets the character run and records its highest point,
// then compares deaths, reports and rise with the case.
TEST_P(RunningInto, AnObjectOnTheGround) {
  const RunCase& c = GetParam();
  // Thirteen pieces from x = -4 to 8 leave floor both behind the start at 0 and beyond the object
  // at 2.5.
  for (float x = -4; x <= 8; x += 1) Spawn(TypeItem::Ground, {x, -4, 0});
  // A star hangs 0.6 above the level of the feet, which is -3; the other kinds stand at that
  // level.
  Spawn(c.type, {2.5f, c.type == TypeItem::Star ? -2.4f : -3.0f, 0});
  GameObject* character = Character({0, -3, 0});
  const Ref<GameObject> alive(character);
  auto* player = character->GetComponent<quillbox::PlayerController>();
  character->GetComponent<engine::Rigidbody2D>()->SetGravityScale(3);
  player->SetCanMove(true);
  // Begins at the starting height, so a case that asks for a rise of 0 holds even if the character
  // never leaves the ground.
  float top = -3;
  for (int frame = 0; frame < 100 && alive; ++frame) {
    w.Step();
    // Asked again after the step, because that step may have destroyed the character.
    if (alive) top = std::max(top, character->transform().position().y);
  }
  EXPECT_EQ(reports.deaths, c.dies ? 1 : 0);
  EXPECT_EQ(reports.eaten.size(), c.eaten);
  // Adding 3 turns the height into a rise above the start: the spring's 5 needs a top of at least
  // 2.
  EXPECT_GE(top + 3, c.minRise);
}

// The spring and the star each give one report without a death; thorns and the barrier give one
// death and no report.
INSTANTIATE_TEST_SUITE_P(Kinds, RunningInto,
                         ::testing::Values(RunCase{TypeItem::Spring, false, 1, 5.0f},
                                           RunCase{TypeItem::Thorns, true, 0, 0},
                                           RunCase{TypeItem::Barrier, true, 0, 0},
                                           RunCase{TypeItem::Star, false, 1, 0}),
                         [](const auto& info) { return std::string(quillbox::ToName(info.param.type)); });

}  // namespace
}  // namespace level_objects_test
