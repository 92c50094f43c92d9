// The content tables: the shipped ones load and hold every key the game asks for, lookups fail
// with the table and the key, ladders answer by level, broken content is refused at load with
// the file and the field, and the template table works with whatever templates there are.

#include <gtest/gtest.h>

#include "data/content_table.h"
#include "data/data_boss_asset.h"
#include "data/data_special_item.h"
#include "data/data_templates_object.h"
#include "data/data_test_support.h"
#include "data/data_wapons_asset.h"
#include "engine/base/files.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/platform/resources.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::FieldError;
using engine::Resources;
using testing_data::FakeCarrier;
using testing_data::FakeMover;
using testing_data::Weapon;
using testing_data::WriteFile;
using testing_support::HeadlessWorld;
using testing_support::TempDataDir;

// Only FieldError is caught, so an exception of another type escapes and fails the test. When f
// throws nothing, the marker text comes back, which matches no expected message; one comparison
// therefore checks both that the call failed and what it said.
std::string What(const std::function<void()>& f) {
  try {
    f();
  } catch (const FieldError& e) {
    return e.what();
  }
  return "<no error>";
}

// GetWapons and GetBoss throw unless exactly one entry matches, so walking every enum value
// through them already proves that the shipped tables have no gap and no double. The expectations
// inside the loops then check the contents.
TEST(ShippedTables, HoldEveryKeyTheGameAsksFor) {
  auto weapons = Resources::Require<DataWaponsAsset>("tables/DataWaponsAsset");
  for (TypeWapons type : AllValues<TypeWapons>()) {
    const DataOneWapons& w = weapons->GetWapons(type);
    EXPECT_EQ(w.currenDame.listDameUpgrade.size(), 6u) << w.name;
    EXPECT_TRUE(w.CheckDamageUpgradeIsMax(TypeDameUpgrade::Dame_5));
    // Starts at 1 because each step is compared with the one below it, and Dame_0 has none. The
    // casts rely on Dame_n having the value n: level 1 compares Dame_1 with Dame_0, and level 5
    // compares Dame_5 with Dame_4.
    for (int level = 1; level < 6; ++level) {
      const DameUpgrade& step = w.GetCurrentDamageUpgrade(static_cast<TypeDameUpgrade>(level));
      const DameUpgrade& before = w.GetCurrentDamageUpgrade(static_cast<TypeDameUpgrade>(level - 1));
      EXPECT_GT(step.money, before.money) << w.name << " step " << level << " costs more";
      EXPECT_GT(step.dame, before.dame) << w.name << " step " << level << " hits harder";
    }
  }
  auto bosses = Resources::Require<DataBossAsset>("tables/DataBossAsset");
  // Normal marks a level without a boss, and validation refuses a record of that kind, so asking
  // for it here would throw.
  for (TypeBoss type : AllValues<TypeBoss>())
    if (type != TypeBoss::Normal) EXPECT_GT(bosses->GetBoss(type).health, 0) << ToName(type);

  auto items = Resources::Require<DataSpecialItem>("tables/DataSpecialItem");
  for (TypeSpecialItem type : AllValues<TypeSpecialItem>()) {
    if (type == TypeSpecialItem::None) continue;
    // Unlike GetWapons and GetBoss, this lookup answers a missing entry with null instead of
    // throwing. The ASSERT has to stop the test before the pointer is followed.
    const JsSpecialItemData* item = items->GetSpecialItem(type);
    ASSERT_NE(item, nullptr) << ToName(type);
    EXPECT_FALSE(item->description.empty());
    EXPECT_FALSE(item->imageIcon.empty());
  }
  EXPECT_EQ(items->GetSpecialItem(TypeSpecialItem::None), nullptr);

  auto templates = Resources::Require<DataTemplatesObject>("tables/DataTemplatesObject");
  EXPECT_EQ(templates->nameFolder, "Items");
  // Counts files, not distinct names: variants and templates that share a name each take a place
  // in the list.
  EXPECT_EQ(templates->ListTemplateItems().size(), Resources::List("Items", ".json").size());
}

TEST(ShippedTables, TheServiceSettingsHoldTestAdIdsAndTheThresholdDefault) {
  const auto text = Resources::LoadText("tables/GoogleMyConfigs.json");
  ASSERT_TRUE(text);
  const engine::Json j = engine::ParseJson(*text, "tables/GoogleMyConfigs.json");
  // at() throws on a missing key and get<std::string>() on a value that is not a string, so either
  // one fails the test before emptiness is looked at.
  for (const char* id : {"appIdApp", "appIdBanner", "appIdInterstial", "appIdVideoReward"})
    EXPECT_FALSE(j.at(id).get<std::string>().empty()) << id;
  ASSERT_EQ(j.at("listRemoteConfig").size(), 1u);
  // On a const Json, operator[] checks neither the key nor the index. The ASSERT above, which uses
  // at() and requires one element, is what makes this access valid.
  const engine::Json& threshold = j["listRemoteConfig"][0];
  EXPECT_EQ(threshold.at("Key"), 0) << "quillboxTrek_maxTimeToShowAds";
  EXPECT_EQ(threshold.at("TypeV"), 0) << "INT";
  // The value is stored as text, so it is converted first; std::stoi throws when the text does not
  // begin with a number.
  EXPECT_GE(std::stoi(threshold.at("Value").get<std::string>()), 0);
}

TEST(ContentLookups, ExactlyOneMatchFailsNamingTheTableAndTheKey) {
  DataWaponsAsset weapons;
  // Set by hand because no loader ran. The messages quote it after the type name; the boss table
  // below has no source, so its message goes straight from the type name to the colon.
  weapons.source = "tables/W";
  weapons.listDataWapons = {Weapon(TypeWapons::SWORD_WOOD, {0})};
  EXPECT_EQ(What([&] { weapons.GetWapons(TypeWapons::SWORD_METAL); }),
            "DataWaponsAsset 'tables/W': no entry for typeWapons SWORD_METAL, expected exactly one");
  weapons.listDataWapons.push_back(Weapon(TypeWapons::SWORD_WOOD, {0}));  // built in code: no load check
  EXPECT_EQ(What([&] { weapons.GetWapons(TypeWapons::SWORD_WOOD); }),
            "DataWaponsAsset 'tables/W': 2 entries for typeWapons SWORD_WOOD, expected exactly one");

  DataBossAsset bosses;
  EXPECT_EQ(What([&] { bosses.GetBoss(TypeBoss::Boss3_Normal); }),
            "DataBossAsset: no entry for typeBoss Boss3_Normal, expected exactly one");
  // A value without an enum name is reported by its number, so the message still tells which key
  // was asked for.
  EXPECT_NE(What([&] { bosses.GetBoss(static_cast<TypeBoss>(12)); }).find("typeBoss 12"), std::string::npos);

  DataSpecialItem items;
  // This lookup takes the first match and does not insist on exactly one, so a doubled kind built
  // in code gives "first" and an absent kind gives null.
  items.listSpecialItemData = {{TypeSpecialItem::Freeze, "a", "first"}, {TypeSpecialItem::Freeze, "b", "second"}};
  EXPECT_EQ(items.GetSpecialItem(TypeSpecialItem::Freeze)->description, "first");
  EXPECT_EQ(items.GetSpecialItem(TypeSpecialItem::Throught), nullptr);
}

TEST(ContentLookups, LaddersAnswerByLevel) {
  // The list holds one price per step, in level order, so {0} makes a ladder with Dame_0 alone.
  const DataOneWapons one = Weapon(TypeWapons::SWORD_WOOD, {0});
  EXPECT_TRUE(one.CheckDamageUpgradeIsMax(TypeDameUpgrade::Dame_0)) << "a one-step ladder starts at its top";

  auto table = testing_data::Table({Weapon(TypeWapons::SWORD_METAL, {0, 5, 10, 15, 20, 25})});
  // The source is set before Validate, and the failure expected below names both the table and the
  // weapon. The ladder of "three", which belongs to no table, is reported without a source.
  table->source = "tables/W";
  table->Validate();
  const DataOneWapons& six = table->GetWapons(TypeWapons::SWORD_METAL);
  EXPECT_FALSE(six.CheckDamageUpgradeIsMax(TypeDameUpgrade::Dame_4));
  EXPECT_TRUE(six.CheckDamageUpgradeIsMax(TypeDameUpgrade::Dame_5));
  // The step after Dame_2 is Dame_3, whose price is the fourth in {0, 5, 10, 15, 20, 25}, hence
  // 15.
  EXPECT_EQ(six.GetNextDamageUpgrade(TypeDameUpgrade::Dame_2).dameLevel, TypeDameUpgrade::Dame_3);
  EXPECT_EQ(six.GetNextDamageUpgrade(TypeDameUpgrade::Dame_2).money, 15);
  EXPECT_EQ(six.currenDame.GetDameUpgrade(TypeDameUpgrade::Dame_4).dame, 50);
  // The top step has no successor and asking for one throws, so a caller has to rule that out with
  // CheckDamageUpgradeIsMax first.
  EXPECT_EQ(What([&] { six.GetNextDamageUpgrade(TypeDameUpgrade::Dame_5); }),
            "ListDamesUpgrade 'tables/W, SWORD_METAL': no step after Dame_5, the top level");
  const DataOneWapons three = Weapon(TypeWapons::SWORD_WOOD, {0, 1, 2});
  EXPECT_EQ(What([&] { three.GetCurrentDamageUpgrade(TypeDameUpgrade::Dame_4); }),
            "ListDamesUpgrade: no entry for dameLevel Dame_4, expected exactly one");
}

// One refused file: json is its whole text, and expected is a part of the message, so a case may
// leave out the leading table name.
struct BrokenTable {
  const char* json;
  const char* expected;
};

// Loads the file directly by path, not through Resources, so the cases can share one file name.
// The asset name and the path are passed separately, and the message must open with the asset
// name, not with the temporary path.
template <class T>
void ExpectRefused(const TempDataDir& dir, const BrokenTable& c) {
  const std::string path = engine::Files::Combine(dir.path(), "t.json");
  WriteFile(path, c.json);
  const std::string what = What([&] { quillbox::LoadContentTable<T>("tables/T", path); });
  EXPECT_TRUE(what.starts_with("tables/T:")) << what;
  EXPECT_NE(what.find(c.expected), std::string::npos) << c.json << "\n" << what;
}

TEST(ContentValidation, BrokenTablesAreRefusedWithTheFileAndTheField) {
  TempDataDir dir;
  // Apart from its one fault a case leans on defaults: an empty step {} counts as Dame_0, which is
  // valid only in first place. Seven empty steps also break the level order at [1], so the message
  // expected there shows that the count is checked first. The cut-off text is 20 characters long,
  // and its parse error is placed at column 21, just past the end.
  const BrokenTable weapons[] = {
      {"[]", "expected an object"},
      {"{\"listDataWapons\": [", "tables/T:1:21: parse error"},
      {R"({"listDataWapons": [{"typeWapons": 0, "currenDame": {}}]})",
       "listDataWapons[0].currenDame.listDameUpgrade: a ladder holds 1 to 6 steps, not 0"},
      {R"({"listDataWapons": [{"currenDame": {"listDameUpgrade": [{"dameLevel": 0}, {"dameLevel": 2}]}}]})",
       "listDataWapons[0].currenDame.listDameUpgrade[1].dameLevel: expected Dame_1 (steps in level order from "
       "Dame_0, without gaps), found Dame_2"},
      {R"({"listDataWapons": [{"currenDame": {"listDameUpgrade": [{"dameLevel": 1}]}}]})",
       "listDataWapons[0].currenDame.listDameUpgrade[0].dameLevel: expected Dame_0 (steps in level order from "
       "Dame_0, without gaps), found Dame_1"},
      {R"({"listDataWapons": [{"currenDame": {"listDameUpgrade": [{}, {"dameLevel": 1, "money": -5}]}}]})",
       "listDataWapons[0].currenDame.listDameUpgrade[1].money: a price cannot be negative"},
      {R"({"listDataWapons": [{"currenDame": {"listDameUpgrade": [{}, {}, {}, {}, {}, {}, {}]}}]})",
       "listDataWapons[0].currenDame.listDameUpgrade: a ladder holds 1 to 6 steps, not 7"},
      {R"({"listDataWapons": [{"typeWapons": 2, "currenDame": {"listDameUpgrade": [{}]}}]})",
       "listDataWapons[0].typeWapons: 2 is not a TypeWapons value"},
      {R"({"listDataWapons": [{"image": "sprites/nope.svg", "currenDame": {"listDameUpgrade": [{}]}}]})",
       "listDataWapons[0].image: no picture named 'sprites/nope.svg'"},
      {R"({"listDataWapons": [{"objectTemplate": "Items/Nope", "currenDame": {"listDameUpgrade": [{}]}}]})",
       "listDataWapons[0].objectTemplate: no asset named 'Items/Nope'"},
      {R"({"listDataWapons": [{"typeWapons": 1, "currenDame": {"listDameUpgrade": [{}]}},
                              {"typeWapons": 1, "currenDame": {"listDameUpgrade": [{}]}}]})",
       "listDataWapons[1].typeWapons: SWORD_METAL is listed twice (first at [0])"},
  };
  for (const BrokenTable& c : weapons) ExpectRefused<DataWaponsAsset>(dir, c);

  // 4294967298 is 2^32 + 2 and would become the valid kind 2 if cut to 32 bits, so the range must
  // be checked before the value is narrowed. 1e400 does not fit a double and fails in the parser,
  // which gives line and column (45, where the number starts) instead of a field.
  const BrokenTable bosses[] = {
      {R"({"listDataBoss": [{"typeBoss": 0, "health": 10}]})",
       "listDataBoss[0].typeBoss: Normal is the kind of a level without a boss"},
      {R"({"listDataBoss": [{"typeBoss": 2, "health": 0}]})", "listDataBoss[0].health: a boss needs health above 0"},
      {R"({"listDataBoss": [{"typeBoss": 2, "health": "lots"}]})", "listDataBoss[0].health: expected a number"},
      {R"({"listDataBoss": [{"typeBoss": 2, "health": 1e400}]})", "tables/T:1:45: number overflow"},
      {R"({"listDataBoss": [{"typeBoss": 4294967298, "health": 9}]})",
       "listDataBoss[0].typeBoss: 4294967298 is outside"},
      {R"({"listDataBoss": [{"typeBoss": 5, "health": 9}, {"typeBoss": 5, "health": 9}]})",
       "listDataBoss[1].typeBoss: Boss3_Normal is listed twice (first at [0])"},
  };
  for (const BrokenTable& c : bosses) ExpectRefused<DataBossAsset>(dir, c);

  // 0 is a real enum value, None, and is refused by a rule of this table, while 11 is no enum
  // value at all; the two messages keep these cases apart.
  const BrokenTable items[] = {
      {R"({"listSpecialItemData": [{"type": 0}]})", "listSpecialItemData[0].type: None is not a special item"},
      {R"({"listSpecialItemData": [{"type": 11}]})", "listSpecialItemData[0].type: 11 is not a TypeSpecialItem value"},
      {R"({"listSpecialItemData": [{"type": 3, "imageIcon": "sprites/icon_big.svg"}]})",
       "listSpecialItemData[0].imageIcon: no picture named 'sprites/icon_big.svg'"},
  };
  for (const BrokenTable& c : items) ExpectRefused<DataSpecialItem>(dir, c);
}

// A content folder of its own: templates named as the game's kinds, a doubled "Star" and a
// variant, plus the template table file.
class TemplateTable : public ::testing::Test {
 protected:
  // The fake components are registered before any template that names them is loaded. The Items
  // folder is not created here, so a test that writes no template runs without one.
  void SetUp() override {
    engine::ComponentRegistry::Global().Register<FakeMover>();
    engine::ComponentRegistry::Global().Register<FakeCarrier>();
    Resources::SetRoot(root.path());
    engine::Files::CreateDirectories(engine::Files::Combine(root.path(), "tables"));
    WriteFile(engine::Files::Combine(root.path(), "tables/DataTemplatesObject.json"), R"({"nameFolder": "Items"})");
  }
  // The resource root is shared by the whole program, so it must not go on pointing at this test's
  // folder when the next test starts.
  void TearDown() override { Resources::SetRoot({}); }
  // The file name sets the place in the folder's order, while the "name" inside the JSON is what
  // lookups by kind compare.
  void Template(const std::string& file, const std::string& json) {
    engine::Files::CreateDirectories(engine::Files::Combine(root.path(), "Items"));
    WriteFile(engine::Files::Combine(root.path(), "Items/" + file + ".json"), json);
  }
  // Call it after the last Template(): the table gathers the folder while it loads.
  std::shared_ptr<const DataTemplatesObject> Load() {
    return Resources::Require<DataTemplatesObject>("tables/DataTemplatesObject");
  }

  // Declared before the world, so it is built first and destroyed last.
  TempDataDir root;
  HeadlessWorld w;
};

TEST_F(TemplateTable, WorksWithNoTemplatesAtAll) {
  auto table = Load();
  EXPECT_TRUE(table->ListTemplateItems().empty());
  // A lookup by kind answers an absent template with an empty result, whereas the overload that
  // takes a position throws.
  EXPECT_FALSE(table->GetObject(TypeItem::Star));
  EXPECT_NE(What([&] { table->GetObject(0); }).find("no template at position 0"), std::string::npos);
  // A default record is of kind Star, which is why the message names that template.
  JsItemData star;
  EXPECT_EQ(What([&] { table->CreateObject(star, nullptr); }),
            "DataTemplatesObject 'tables/DataTemplatesObject': no template named 'Star' in folder Items");
}

TEST_F(TemplateTable, GathersTheFolderAndFindsTheFirstTemplateOfAName) {
  Template("A_Star", R"({"name": "Star", "tag": "first"})");
  Template("B_Star", R"({"name": "Star", "tag": "second"})");
  Template("Ground_Long", R"({"name": "Ground_Long"})");
  Template("Special_Item", R"({"name": "Special_Item", "components": [{"type": "FakeCarrier"}],
      "children": [{"name": "Body", "components": [{"type": "FakeMover", "delta": 4}]}]})");
  auto table = Load();
  ASSERT_EQ(table->ListTemplateItems().size(), 4u);
  // The order is A_Star, B_Star, Ground_Long, Special_Item, so position 1 is the second Star and
  // position 2 the variant, whose name is no kind and which is reached by position.
  EXPECT_EQ(table->GetObject(1)->name(), "Star") << "in the folder's file order";
  EXPECT_EQ(table->GetObject(2)->name(), "Ground_Long");

  // This local hides the fixture's folder of the same name; below, root is the level object that
  // becomes the parent.
  engine::GameObject* root = w->CreateGameObject("Level");
  JsItemData star;
  engine::GameObject* first = table->CreateObject(star, &root->transform());
  EXPECT_EQ(first->tag(), "first") << "the first of two templates named Star";
  EXPECT_FALSE(table->GetObject(TypeItem::Bird));

  JsItemData carrier;
  carrier.type = TypeItem::Special_Item;
  carrier.typeSpecialItem = TypeSpecialItem::More_Score;
  carrier.localPosition = {2, 3, 0};
  engine::GameObject* made = table->CreateObject(carrier, &root->transform());
  EXPECT_EQ(made->transform().parent(), &root->transform());
  EXPECT_EQ(made->transform().localPosition(), (engine::Vector3{2, 3, 0}));
  EXPECT_EQ(made->GetComponent<FakeCarrier>()->item, TypeSpecialItem::More_Score);
  // The record has no animatorPosition, so the mover on the child Body keeps the delta of 4 from
  // its template.
  EXPECT_EQ(made->GetComponentInChildren<FakeMover>()->settings.delta, 4) << "no movement in the record";
}

// The bad component must surface when the table loads, not when the object is first created, and
// the message must lead from the table through the folder to the template at fault.
TEST_F(TemplateTable, ABrokenTemplateInTheFolderIsNamedWhenTheTableLoads) {
  Template("Star", R"({"name": "Star", "components": [{"type": "NoSuchComponent"}]})");
  const std::string what = What([&] { Load(); });
  EXPECT_NE(what.find("tables/DataTemplatesObject: gathering the templates of Items"), std::string::npos) << what;
  EXPECT_NE(what.find("Items/Star"), std::string::npos) << what;
}

}  // namespace
}  // namespace quillbox
