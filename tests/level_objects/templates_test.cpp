// The shipped level-object templates: one per kind, found by the template table, each built
// the way the level builder and the editor rely on.

#include "data/level_data.h"
#include "engine/base/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "level_objects/animator_position_component.h"
#include "level_objects/barrierr_chec_collision.h"
#include "level_objects/item_base.h"
#include "level_objects/item_check_collider.h"
#include "level_objects/item_special_check_collider.h"
#include "level_objects_fixture.h"

namespace level_objects_test {
namespace {

using quillbox::AllValues;
using quillbox::ItemBase;

// The equal sizes and the one match per name work together: the first rules out templates of no
// known kind, the second rules out a duplicate hiding a missing kind.
TEST_F(LevelObjectsTest, TableHoldsExactlyOneTemplatePerKind) {
  ASSERT_TRUE(table);
  EXPECT_EQ(table->ListTemplateItems().size(), AllValues<TypeItem>().size()) << "no stray templates in Items/";
  for (TypeItem type : AllValues<TypeItem>()) {
    const engine::Prefab prefab = table->GetObject(type);
    // An assertion rather than an expectation, because the next line dereferences the prefab.
    ASSERT_TRUE(prefab) << quillbox::ToName(type);
    EXPECT_EQ(prefab->name(), quillbox::ToName(type));
    int named = 0;
    // Each comparison adds 0 or 1, so `named` ends as the number of templates with this name.
    for (const engine::Prefab& p : table->ListTemplateItems()) named += p->name() == quillbox::ToName(type);
    EXPECT_EQ(named, 1) << quillbox::ToName(type);
  }
}

// What each kind must be: its contact component, its layer, whether it is touched as a trigger.
struct KindCase {
  TypeItem type;
  // A layer name, turned into a number by NameToLayer when compared, so the table does not depend
  // on layer numbering.
  const char* layer;
  bool trigger;
  // Base is a plain ItemBase with no special contact, Collect an ItemCheckCollider, Carrier an
  // ItemSpecialCheckCollider and Deadly a BarrierrChecCollision.
  enum Contact { Base, Collect, Carrier, Deadly } contact;
};

// Joins the level fixture with a parameter, so each kind runs as its own test in a fresh world and
// one broken template does not hide the others.
class TemplateKind : public LevelObjectsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TemplateKind, IsBuiltForItsRole) {
  const KindCase& k = GetParam();
  // Starts capturing before anything is built, so messages logged during creation count as well as
  // those from the frames that follow.
  engine::Debug::Capture log;
  // Built as the level builder builds it: under the level's root, at the record's place.
  GameObject* level = w->CreateGameObject("Level 1");
  // An offset root tells local placement from world placement: 16.9 - 2 gives the 14.9 expected
  // below, while a record read as a world position would leave the object at -2.
  level->transform().SetPosition({16.9f, 0, 0});
  quillbox::JsItemData record;
  record.type = k.type;
  record.localPosition = {-2, 1, 0};
  GameObject* g = table->CreateObject(record, &level->transform());
  EXPECT_EQ(g->transform().parent(), &level->transform());
  EXPECT_EQ(g->transform().position(), (Vector3{14.9f, 1, 0}));
  w.Step(3);
  // GoogleTest evaluates the streamed text only when the check fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;

  EXPECT_EQ(g->tag(), "Item") << "the editor finds placed objects by tag";
  // Searches inactive children too, since a second contact component on a disabled child would
  // still make the choice ambiguous.
  const auto bases = g->GetComponentsInChildren<ItemBase>(true);
  ASSERT_EQ(bases.size(), 1u) << "one contact component, so the editor and the level data find the right one";
  ItemBase* base = bases[0];
  EXPECT_EQ(base->GetItem().type, k.type);
  switch (k.contact) {
    case KindCase::Base:
      // Compares the exact type name, because IsA<ItemBase> would also accept the three derived
      // contact types.
      EXPECT_EQ(base->TypeName(), "ItemBase");
      break;
    case KindCase::Collect:
      EXPECT_TRUE(base->IsA<quillbox::ItemCheckCollider>());
      break;
    case KindCase::Carrier:
      EXPECT_TRUE(base->IsA<quillbox::ItemSpecialCheckCollider>());
      break;
    case KindCase::Deadly:
      EXPECT_TRUE(base->IsA<quillbox::BarrierrChecCollision>());
      break;
  }
  // Looks only on the contact component's own object, not on its parent or children, so a template
  // with its collider elsewhere fails.
  auto* collider = base->GetComponent<engine::Collider2D>();
  ASSERT_NE(collider, nullptr) << "contacts reach the component on the collider's object";
  EXPECT_EQ(collider->isTrigger(), k.trigger);
  EXPECT_EQ(base->gameObject().layer(), engine::Layers::NameToLayer(k.layer));
  EXPECT_NE(g->GetComponentInChildren<engine::SpriteRenderer>(), nullptr);
}

// One row per kind with the role it must play. A kind left out of this list gets no role check, so
// a new TypeItem needs a row here as well as a template. The last argument names each test after
// its kind, so those names must be valid GoogleTest names: letters, digits and underscores, with
// no repeats.
INSTANTIATE_TEST_SUITE_P(Kinds, TemplateKind,
                         ::testing::Values(KindCase{TypeItem::Star, "Item", true, KindCase::Collect},
                                           KindCase{TypeItem::Live, "Item", true, KindCase::Collect},
                                           KindCase{TypeItem::Spring, "Item", true, KindCase::Collect},
                                           KindCase{TypeItem::Special_Item, "Item", true, KindCase::Carrier},
                                           KindCase{TypeItem::Ground, "Ground", false, KindCase::Base},
                                           KindCase{TypeItem::Barrier, "Obstacle", false, KindCase::Deadly},
                                           KindCase{TypeItem::BarrierMove, "Obstacle", false, KindCase::Deadly},
                                           KindCase{TypeItem::BarrierMoveVertical, "Obstacle", false, KindCase::Deadly},
                                           KindCase{TypeItem::Rope_Hammer, "Obstacle", false, KindCase::Deadly},
                                           KindCase{TypeItem::Bird, "Obstacle", false, KindCase::Deadly},
                                           KindCase{TypeItem::Thorns, "Obstacle", false, KindCase::Deadly}),
                         [](const auto& info) { return std::string(quillbox::ToName(info.param.type)); });

// Compares the whole Item, so the values that must be 0 are checked along with the others. A star
// and a life differ only in their last two numbers besides the type.
TEST_F(LevelObjectsTest, CollectiblesCarryTheirValues) {
  struct Case {
    TypeItem type;
    Item item;
  };
  for (const Case& c :
       {Case{TypeItem::Star, {TypeItem::Star, 1, 0, 1}}, Case{TypeItem::Live, {TypeItem::Live, 1, 1, 0}},
        Case{TypeItem::Spring, {TypeItem::Spring, 0, 0, 0}}}) {
    SCOPED_TRACE(std::string(quillbox::ToName(c.type)));
    GameObject* g = Spawn(c.type);
    EXPECT_EQ(g->GetComponent<ItemBase>()->GetItem(), c.item);
    auto* collect = g->GetComponent<quillbox::ItemCheckCollider>();
    // The cast turns the effect reference into set or unset; only Spring is expected to have none.
    EXPECT_EQ(static_cast<bool>(collect->effect), c.type != TypeItem::Spring) << "collectibles sparkle";
  }
}

// Other tests build floors on this shape: a piece placed at y = -4 spans -4 to -3 and is one unit
// wide, so pieces at whole x positions join without gaps and feet at -3 stand on top.
TEST_F(LevelObjectsTest, GroundPieceTopsOneUnitAboveItsPivot) {
  GameObject* ground = Spawn(TypeItem::Ground, {0, -4, 0});
  w.Step();
  const engine::Bounds2D b = ground->GetComponent<engine::Collider2D>()->bounds();
  EXPECT_NEAR(b.max.y, -3, 1e-4f);
  EXPECT_NEAR(b.min.y, -4, 1e-4f);
  EXPECT_NEAR(b.size().x, 1, 1e-4f);
}

// Nothing is written to the objects first, so this checks the defaults a freshly placed mover
// brings and that saving it reproduces them. A record saved from a mover must also hold no special
// item.
TEST_F(LevelObjectsTest, MovingKindsComeWithTweenMovementAndTheLevelRecordRoundTrips) {
  for (TypeItem type : {TypeItem::BarrierMove, TypeItem::BarrierMoveVertical, TypeItem::Bird}) {
    SCOPED_TRACE(std::string(quillbox::ToName(type)));
    GameObject* g = Spawn(type);
    auto* mover = g->GetComponent<quillbox::AnimatorPositionComponent>();
    // GetComponent looks only at the spawned object itself, so a mover placed on a child would
    // give null here.
    ASSERT_NE(mover, nullptr) << "the mover sits on the placed root";
    EXPECT_TRUE(mover->isMoveByTween);
    EXPECT_GT(mover->delta, 0);
    EXPECT_GT(mover->timeToMove, 0);
    const quillbox::JsItemData saved = quillbox::JsItemData::FromObject(type, *g);
    ASSERT_TRUE(saved.animatorPosition);
    EXPECT_EQ(*saved.animatorPosition, mover->GetMovementSettings());
    EXPECT_EQ(saved.typeSpecialItem, TypeSpecialItem::None);
  }
}

// The same record goes to both objects. The star must come back with None and the carrier with the
// item, so a special item set on the wrong kind is dropped and never reaches the saved level.
TEST_F(LevelObjectsTest, OnlyTheCarrierTakesASpecialItemFromItsRecord) {
  quillbox::JsItemData record;
  record.typeSpecialItem = TypeSpecialItem::Throught;
  GameObject* star = Spawn(TypeItem::Star);
  GameObject* carrier = Spawn(TypeItem::Special_Item);
  quillbox::JsItemData::SetDataToObject(record, *star);
  quillbox::JsItemData::SetDataToObject(record, *carrier);
  EXPECT_EQ(quillbox::JsItemData::FromObject(TypeItem::Star, *star).typeSpecialItem, TypeSpecialItem::None);
  EXPECT_EQ(quillbox::JsItemData::FromObject(TypeItem::Special_Item, *carrier).typeSpecialItem,
            TypeSpecialItem::Throught);
}

}  // namespace
}  // namespace level_objects_test
