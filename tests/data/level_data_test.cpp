// The level data file: records to text and back, conversions to and from scene objects, the
// checks that stop a broken file, and DataManager's loading and current-level lookup.

#include "data/level_data.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "data/data_manager.h"
#include "data/data_test_support.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/serialization/field_ranges.h"
#include "engine/serialization/fields_text_reader.h"
#include "engine/ui/field_inspector.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::FieldError;
using engine::Quaternion;
using engine::Vector3;
using testing_data::FakeCarrier;
using testing_data::FakeMover;
using testing_support::HeadlessWorld;
using testing_support::TempDataDir;

// Text of a valid level file with `count` levels, each holding one ground item. The index is in
// the name and the bonus, so a test can tell which level it was given.
std::string Levels(int count) {
  std::vector<JsLevelData> levels;
  for (int i = 0; i < count; ++i) {
    JsItemData ground;
    ground.type = TypeItem::Ground;
    levels.emplace_back("Level_" + std::to_string(i), std::vector<JsItemData>{ground}, i);
  }
  return LevelDataFile::Write(JsAllDataLevel(levels));
}

// Takes records from scene objects, writes them, parses the text and compares the whole structure,
// so a field lost on either side shows up.
TEST(LevelDataFile, RecordsTakenFromObjectsComeBackEqualIncludingDefaultMovement) {
  HeadlessWorld w;
  engine::GameObject* root = w->CreateGameObject("Level");

  engine::GameObject* block = w->CreateGameObject("BarrierMove", &root->transform());
  block->transform().SetLocalPosition({4.25f, -1.5f, 0});
  block->transform().SetLocalScale({2, 0.5f, 1});
  block->transform().SetLocalRotation(Quaternion::AngleZ(30));
  // The movement component sits on a child and not on the block itself, so taking the record has
  // to search below the object it is given.
  engine::GameObject* moverChild = w->CreateGameObject("Body", &block->transform());
  moverChild->AddComponent<FakeMover>()->settings = {TypeMoveTransform::Move_Vertical_To_Bottom, true, 3.5f, 1.25f,
                                                     true};

  engine::GameObject* carrier = w->CreateGameObject("Special_Item", &root->transform());
  carrier->transform().SetLocalPosition({-2, 1, 0});
  carrier->AddComponent<FakeCarrier>()->item = TypeSpecialItem::Throught;

  engine::GameObject* star = w->CreateGameObject("Star", &root->transform());
  star->transform().SetLocalPosition({0.1f, 2.7f, 0});
  star->SetActive(false);  // stars are hidden while they wait to pop in

  // The three objects differ in what they carry: movement on a child, a special item, and neither
  // of them on a hidden object.
  JsLevelData level(
      "Level_7",
      {JsItemData::FromObject(TypeItem::BarrierMove, *block), JsItemData::FromObject(TypeItem::Special_Item, *carrier),
       JsItemData::FromObject(TypeItem::Star, *star)},
      25);
  level.typeBoss = TypeBoss::Boss2_High;
  const JsAllDataLevel written({level, JsLevelData("Empty", {}, 0)});

  const JsAllDataLevel read = LevelDataFile::Parse(LevelDataFile::Write(written), "roundtrip.json");
  EXPECT_EQ(read, written);

  const auto& items = read.data[0].listItem;
  EXPECT_EQ(items[0].animatorPosition,
            (JsAnimatorPosition{TypeMoveTransform::Move_Vertical_To_Bottom, true, 3.5f, 1.25f, true}));
  EXPECT_EQ(items[0].localScale, (Vector3{2, 0.5f, 1}));
  EXPECT_EQ(items[1].typeSpecialItem, TypeSpecialItem::Throught);
  EXPECT_EQ(items[2].typeSpecialItem, TypeSpecialItem::None);
  ASSERT_TRUE(items[2].animatorPosition.has_value()) << "an object without movement still carries settings";
  EXPECT_EQ(*items[2].animatorPosition, JsAnimatorPosition{});
}

// Compares the exact text, so a change in key order, spacing or number format fails here even if
// the reader would still accept it.
TEST(LevelDataFile, IsWrittenCompactlyWithItsKeysInDeclarationOrderAndShortNumbers) {
  JsItemData item;
  item.type = TypeItem::Spring;
  // 0.1f has to come out as 0.1, the shortest text that reads back to the same float, and -4
  // without a decimal point.
  item.localPosition = {0.1f, -4, 0};
  item.animatorPosition = JsAnimatorPosition{};
  item.animatorPosition->delta = 2.5f;
  JsLevelData level("A", {item}, 3);
  level.typeBoss = TypeBoss::Boss1_Low;
  EXPECT_EQ(LevelDataFile::Write(JsAllDataLevel({level})),
            R"({"data":[{"typeBoss":1,"name":"A","listItem":[{"type":7,"typeSpecialItem":0,)"
            R"("localPosition":{"x":0.1,"y":-4,"z":0},"localScale":{"x":1,"y":1,"z":1},)"
            R"("localRotation":{"x":0,"y":0,"z":0,"w":1},"animatorPosition":{"type":0,)"
            R"("isMoveByTween":false,"delta":2.5,"timeToMove":0,"flipAtFirstTime":false}}],"scoreBonus":3}]})");
}

TEST(LevelDataFile, ReadsKeysByNameKeepsDefaultsForMissingOnesAndTakesAnyNumber) {
  // A file as written by hand: keys out of order, numbers with a needless .0, a vector as a list,
  // and one item with no keys at all.
  const JsAllDataLevel read = LevelDataFile::Parse(R"({"data":[
      {"scoreBonus": 12.0, "name": "B", "listItem": [
        {},
        {"animatorPosition": {"delta": 2, "type": 3.0}, "type": 5, "localPosition": [1, 2, 3], "localScale": {"y": 2}}
      ]}]})",
                                                   "hand.json");
  const JsLevelData& level = read.data[0];
  EXPECT_EQ(level.typeBoss, TypeBoss::Normal);
  EXPECT_EQ(level.scoreBonus, 12);
  const JsItemData& bare = level.listItem[0];
  // An item without a type gets value 0, which is Star.
  EXPECT_EQ(bare.type, TypeItem::Star);
  EXPECT_EQ(bare.localScale, (Vector3{1, 1, 1}));
  EXPECT_EQ(bare.localRotation, Quaternion::identity());
  EXPECT_FALSE(bare.animatorPosition.has_value()) << "no key: the object keeps its template's movement";
  const JsItemData& moving = level.listItem[1];
  EXPECT_EQ(moving.type, TypeItem::BarrierMoveVertical);
  EXPECT_EQ(moving.localPosition, (Vector3{1, 2, 3}));
  // Only y was given; x and z keep the default scale of 1 instead of dropping to 0.
  EXPECT_EQ(moving.localScale, (Vector3{1, 2, 1}));
  EXPECT_EQ(moving.animatorPosition,
            (JsAnimatorPosition{TypeMoveTransform::Move_Vertical_To_Bottom, false, 2.0f, 0.0f, false}));
}

TEST(LevelDataFile, SetDataToObjectAppliesThePoseMovementAndSpecialItem) {
  HeadlessWorld w;
  // Builds the object a template would give: movement on a child, the item carrier on the object
  // itself. The distance of 9 is neither the default nor the 6 applied below, so kept and
  // overwritten settings can be told apart.
  auto make = [&] {
    engine::GameObject* g = w->CreateGameObject("Item");
    w->CreateGameObject("Child", &g->transform())->AddComponent<FakeMover>()->settings.delta = 9;  // template value
    g->AddComponent<FakeCarrier>();
    return g;
  };
  JsItemData item;
  item.localPosition = {3, 4, 0};
  item.localScale = {-1, 1, 1};
  item.localRotation = Quaternion::AngleZ(90);
  item.typeSpecialItem = TypeSpecialItem::Freeze;
  item.animatorPosition = JsAnimatorPosition{TypeMoveTransform::Move_Horizontal_To_Right, true, 6, 2, false};

  engine::GameObject* g = make();
  // The call returns the object it was given, not a copy.
  EXPECT_EQ(&JsItemData::SetDataToObject(item, *g), g);
  EXPECT_EQ(g->transform().localPosition(), (Vector3{3, 4, 0}));
  EXPECT_EQ(g->transform().localScale(), (Vector3{-1, 1, 1}));
  EXPECT_EQ(g->transform().localRotation(), Quaternion::AngleZ(90));
  EXPECT_EQ(g->GetComponentInChildren<FakeMover>()->settings, *item.animatorPosition);
  EXPECT_EQ(g->GetComponent<FakeCarrier>()->item, TypeSpecialItem::Freeze);

  // Without movement in the record, applying it must leave the child's component alone; writing
  // defaults there would turn the 9 into 0.
  item.animatorPosition.reset();
  engine::GameObject* keeps = make();
  JsItemData::SetDataToObject(item, *keeps);
  EXPECT_EQ(keeps->GetComponentInChildren<FakeMover>()->settings.delta, 9) << "no settings: the template's stay";

  engine::GameObject* plain = w->CreateGameObject("Plain");
  JsItemData::SetDataToObject(item, *plain);  // neither component: only the pose
  EXPECT_EQ(plain->transform().localPosition(), (Vector3{3, 4, 0}));
}

// The level file is read straight from its text; it must read exactly as the tree reader does.
TEST(LevelDataFile, TheTextReaderReadsAsTheTreeReaderDoes) {
  // Odd but readable input: unknown keys with nested values, null in place of a list or a level, a
  // repeated key, a vector list with five entries, a bonus with a fraction. No expected value is
  // spelled out; the two readers have to agree.
  const char* texts[] = {
      R"({"data":[{"typeBoss":2,"name":"A","listItem":[{"type":4,"typeSpecialItem":0,
          "localPosition":{"x":1.25,"y":-3,"z":0.5},"localScale":[2,3],"localRotation":{"z":0.7071068,"w":0.7071068},
          "animatorPosition":{"type":2,"isMoveByTween":true,"delta":2.5,"timeToMove":1,"flipAtFirstTime":1}}],
          "scoreBonus":30}]})",
      R"({"unknown":{"deep":[1,{"x":[2,3]}],"more":null},"data":[{"name":"B","extra":[[],{}],
          "listItem":[{"animatorPosition":null,"localPosition":{"q":1,"x":2},"type":1.0}]},{},null]})",
      R"({"data":[{"name":"first","name":"second","listItem":null,"scoreBonus":-7.6}]})",
      R"({"data":[{"listItem":[{"localPosition":[1,2,3,4,5],"animatorPosition":{}}]}]})",
      "null",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The tree reader's result serves as the reference for the text reader.
    const auto tree = engine::FromJson<JsAllDataLevel>(engine::ParseJson(text, "t.json"), "t.json");
    EXPECT_EQ(engine::FromJsonText<JsAllDataLevel>(text, "t.json"), tree);
  }
  // Values of the wrong kind, which both readers must refuse. Just the type of the error is
  // compared here, not its message.
  const char* wrong[] = {
      R"({"data":[{"name":["A"]}]})",
      R"({"data":{}})",
      R"({"data":[{"listItem":[{"localScale":5}]}]})",
      R"({"data":[{"listItem":[{"animatorPosition":[1]}]}]})",
      R"({"data":[{"typeBoss":"2"}]})",
      "[]",
      "7",
  };
  for (const char* text : wrong) {
    SCOPED_TRACE(text);
    EXPECT_THROW(engine::FromJson<JsAllDataLevel>(engine::ParseJson(text, "t.json"), "t.json"), FieldError);
    EXPECT_THROW(engine::FromJsonText<JsAllDataLevel>(text, "t.json"), FieldError);
  }
}

// A file of many levels is read a share of levels per thread; what comes out, and what a fault
// or an unknown key in it says, is what reading it as one text gives.
TEST(LevelDataFile, AFileOfManyLevelsReadsAsOneTextDoes) {
  std::vector<JsLevelData> many;
  // 600 levels make the file long enough for the reading in shares that is under test.
  for (int i = 0; i < 600; ++i) {
    JsItemData a, b;
    a.type = TypeItem::Ground;
    a.localPosition = {0.25f * static_cast<float>(i % 40), -3, 0};
    b.type = TypeItem::BarrierMove;
    b.animatorPosition = JsAnimatorPosition{TypeMoveTransform::Move_Vertical_To_Up, i % 2 == 0, 2.5f, 1.5f, false};
    // The names hold an escaped quote followed by closing brackets. Cutting the text between
    // levels by counting brackets alone, without following strings, would cut inside a name.
    many.emplace_back("L\"" + std::to_string(i) + "}]", std::vector<JsItemData>{a, b}, i);  // brackets in names
  }
  const std::string text = LevelDataFile::Write(JsAllDataLevel(many));
  // Reads the whole text in one go; this result is what the divided reading is measured against.
  const JsAllDataLevel asOneText = engine::FromJsonText<JsAllDataLevel>(text, "many.json");
  ASSERT_EQ(asOneText.data.size(), 600u);
  EXPECT_TRUE(LevelDataFile::Parse(text, "many.json") == asOneText);

  // The same fault or key placed in level 550, as the one text reports it.
  const size_t at = text.find("\"name\":\"L\\\"550}]\"");
  ASSERT_NE(at, std::string::npos);
  // The message of the error that one-piece reading raises, or the word read when it raises none.
  auto messageOf = [](const std::string& t) -> std::string {
    try {
      engine::FromJsonText<JsAllDataLevel>(t, "many.json");
    } catch (const FieldError& e) {
      return e.what();
    }
    return "read";
  };
  // A text where a number belongs, a number too large for a double, and a number where a list
  // belongs. Each piece ends in a comma, so the text around it stays well formed.
  for (const char* inserted : {"\"scoreBonus\":\"many\",", "\"scoreBonus\":1e400,", "\"listItem\":7,"}) {
    SCOPED_TRACE(inserted);
    std::string broken = text;
    broken.insert(at, inserted);
    const std::string expected = messageOf(broken);
    // Makes sure that the inserted piece really is a fault before the messages are compared.
    ASSERT_NE(expected, "read");
    try {
      LevelDataFile::Parse(broken, "many.json");
      ADD_FAILURE() << "read";
    } catch (const FieldError& e) {
      // The messages must match exactly, so the level index and position have to count from the
      // start of the file and not from the start of a thread's share.
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
  std::string unknown = text;
  unknown.insert(at, "\"colour\":1,");
  engine::Debug::Capture log;
  EXPECT_TRUE(LevelDataFile::Parse(unknown, "many.json") == asOneText);
  // An unknown key is no error: the levels read the same, and one line is logged, naming the key
  // by its place in the whole file.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("data[550].colour: no such field"), std::string::npos) << log.lines()[0].text;
  EXPECT_NE(log.lines()[0].text.find("many.json:1:"), std::string::npos) << log.lines()[0].text;
}

// A faulty text with a piece of the message it must give.
struct BadFile {
  const char* text;
  const char* expected;  // part of the message after the file name
};

TEST(LevelDataFile, ABrokenFileRaisesAnErrorNamingTheFileAndThePosition) {
  // Faults of syntax are given by line and column, faults of content by the path of the field. In
  // the first text ten characters come before the missing rest, hence column 11. 4294967297 is
  // 2^32 + 1 and would become the valid type 1 if it were narrowed before the range check. 1e39
  // fits a double but not a float, so it gets a path, while 1e400 fits neither and is refused as
  // syntax.
  const BadFile cases[] = {
      {"{\"data\": [", "bad.json:1:11"},
      {"{\"data\": [\n  {\"name\": \"A\"},\n  {\"name\": \"B\",]\n]}", "bad.json:3:16"},
      {"", "bad.json:1:1"},
      {"{\"data\": []}", "bad.json: holds no level"},
      {"{}", "bad.json: holds no level"},
      {"[1]", "bad.json: expected an object"},
      {"{\"data\": 4}", "bad.json: data: expected a list"},
      {"{\"data\": [{\"name\": 5}]}", "bad.json: data[0].name: expected a text"},
      {"{\"data\": [{\"typeBoss\": 7}]}", "bad.json: data[0].typeBoss: 7 is not a TypeBoss value"},
      {"{\"data\": [{}, {\"listItem\": [{}, {\"type\": 11}]}]}",
       "bad.json: data[1].listItem[1].type: 11 is not a TypeItem"},
      {"{\"data\": [{\"listItem\": [{\"typeSpecialItem\": -1}]}]}", "data[0].listItem[0].typeSpecialItem: -1 is not"},
      {"{\"data\": [{\"listItem\": [{\"animatorPosition\": {\"type\": 4}}]}]}", "listItem[0].animatorPosition.type: 4"},
      {"{\"data\": [{\"listItem\": [{\"localPosition\": {\"x\": \"left\"}}]}]}",
       "listItem[0].localPosition.x: expected a number"},
      {"{\"data\":[{\"scoreBonus\":1e400}]}", "bad.json:1:24: number overflow"},
      {"{\"data\":[{\"listItem\":[{\"type\":4294967297}]}]}",
       "bad.json: data[0].listItem[0].type: 4294967297 is outside"},
      {"{\"data\":[{\"listItem\":[{\"localPosition\":{\"x\":1e39}}]}]}",
       "bad.json: data[0].listItem[0].localPosition.x: 1e+39 is outside"},
      {"{\"data\":[{\"listItem\":[{\"localScale\":[1, -1e39]}]}]}", "data[0].listItem[0].localScale[1]: -1e+39"},
      {"{\"data\":[{\"name\":\"\xfe\"}]}", "bad.json:1:19: "},
  };
  for (const BadFile& c : cases) {
    try {
      LevelDataFile::Parse(c.text, "bad.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(LevelDataFile, NestingPastTheLimitIsRefusedWithItsPosition) {
  // The brackets are balanced, so it is the depth that gets refused. A reader that calls itself
  // for each bracket could run out of stack long before the 100000th.
  const std::string text = "{\"data\": [{\"name\": " + std::string(100000, '[') + std::string(100000, ']') + "}]}";
  try {
    LevelDataFile::Parse(text, "deep.json");
    ADD_FAILURE() << "read";
  } catch (const FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("deep.json:1:"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("nested deeper than 512 levels"), std::string::npos) << e.what();
  }
}

// The writer fails loudly rather than write a file the reader refuses (a NaN came out as null).
// What the editor's inspector offers of the authored records: each field by its label, with
// the unit and range its declaration gives, and the shipped levels within every range.
TEST(LevelDataFile, TheAuthoredFieldsCarryTheirLabelsUnitsAndRanges) {
  // The parts of an inspector field compared here, as one value with its own equality, so that
  // whole lists can be matched.
  struct Row {
    std::string path, unit, range;
    bool operator==(const Row&) const = default;
  };
  // Works for any record with declared fields and keeps the inspector's order, so the expected
  // lists also fix the order of the fields.
  auto rows = [](auto record) {
    std::vector<Row> out;
    for (const engine::InspectorField& f : engine::FieldInspector().Describe("Selected", record))
      out.push_back({f.path, f.unit, f.range});
    return out;
  };
  JsItemData item;
  // A movement is set so that its nested fields get rows of their own under Selected/Movement.
  item.animatorPosition = JsAnimatorPosition{};
  // A range repeats its unit when there is one, so the distance ends in units while the scale has
  // bare numbers. The two bytes in the rotation's unit are the degree sign in UTF-8.
  EXPECT_EQ(rows(item), (std::vector<Row>{{"Selected/Kind", "", ""},
                                          {"Selected/Carries", "", ""},
                                          {"Selected/Position", "units", "-8.45 .. 8.45 units"},
                                          {"Selected/Scale", "", "-16.9 .. 16.9"},
                                          {"Selected/Rotation", "\xC2\xB0", ""},
                                          {"Selected/Movement", "", ""},
                                          {"Selected/Movement/Moves", "", ""},
                                          {"Selected/Movement/By tween", "", ""},
                                          {"Selected/Movement/Distance", "units", "0 .. 16.9 units"},
                                          {"Selected/Movement/Duration", "s", "0 .. 60 s"},
                                          {"Selected/Movement/Flip first", "", ""}}));
  JsLevelData level;
  EXPECT_EQ(rows(level), (std::vector<Row>{{"Selected/Boss", "", ""},
                                           {"Selected/Name", "", ""},
                                           {"Selected/Items", "", ""},
                                           {"Selected/Bonus", "", "0 .. 500"}}));

  const JsAllDataLevel shipped = LevelDataFile::Parse(
      *engine::Files::ReadAllText(engine::Files::Combine(QB_SOURCE_DIR, "assets/MainGame/data.json")), "data.json");
  // Each field out of range is reported by level and path, so one run lists all that has to be
  // corrected in the shipped file.
  for (const JsLevelData& l : shipped.data)
    for (const engine::FieldRangeProblem& p : engine::FieldsOutOfRange(l))
      ADD_FAILURE() << l.name << ": " << p.path << " " << p.text;
}

TEST(LevelDataFile, AValueTheReaderWouldRefuseIsNeverWritten) {
  // JSON has no spelling for NaN or the infinities, so the writer has to raise an error for them.
  for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    JsItemData item;
    item.localPosition = {1, bad, 0};
    try {
      LevelDataFile::Write(JsAllDataLevel({JsLevelData("A", {item}, 0)}));
      ADD_FAILURE() << "written: " << bad;
    } catch (const FieldError& e) {
      // The error names the field by its full path, down to the y that holds the bad value.
      EXPECT_NE(std::string(e.what()).find("data[0].listItem[0].localPosition.y"), std::string::npos) << e.what();
    }
  }
  JsItemData extreme;
  // The largest, the lowest and the smallest positive float: short number text must still read
  // back to exactly these values.
  extreme.localPosition = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::denorm_min()};
  extreme.animatorPosition = JsAnimatorPosition{};  // written either way
  const JsAllDataLevel written({JsLevelData("A", {extreme}, std::numeric_limits<std::int32_t>::max())});
  const std::string text = LevelDataFile::Write(written);
  EXPECT_EQ(LevelDataFile::Parse(text, "extreme.json"), written) << "every finite float reads back: " << text;
}

// Fixture for tests that put a level file of their own in place of the shipped one.
class LevelLoading : public ::testing::Test {
 protected:
  // The replacement is set for the whole process and not for one manager; left in place, it would
  // point later tests at a file in this test's folder.
  void TearDown() override { LevelDataFile::SetOverrideFile({}); }
  DataManager* Manager() { return w->CreateGameObject("DataManager")->AddComponent<DataManager>(); }
  // Uses the same file name at every call, so a second call changes the contents under an
  // unchanged path. The parsing test depends on this: the new text has to be noticed, not a new
  // name.
  std::string UseLevels(const std::string& text) {
    const std::string file = engine::Files::Combine(dir.path(), "levels.json");
    testing_data::WriteFile(file, text);
    LevelDataFile::SetOverrideFile(file);
    return file;
  }

  // Declared before the world for the same reason as in the run-state fixture: the folder has to
  // exist when a manager is created and outlast it.
  TempDataDir dir;
  HeadlessWorld w;
};

TEST_F(LevelLoading, TheShippedFileLoadsWithAtLeastOneLevel) {
  DataManager* dm = Manager();
  // Creating the manager does not fill the list; LoadLevels does.
  EXPECT_FALSE(dm->HasListLevels());
  dm->LoadLevels();
  EXPECT_GE(dm->ListLevels().size(), 1u);
  ASSERT_TRUE(dm->dataLevels);
  // Compares addresses, since equal contents would not show that the list is shared.
  EXPECT_EQ(&dm->ListLevels(), &dm->dataLevels->data) << "the level list is the loaded file's, not a copy";
}

TEST_F(LevelLoading, TheSameTextIsParsedOnceAndAChangedOneAgain) {
  UseLevels(Levels(12));
  DataManager* dm = Manager();
  dm->LoadLevels();
  // A second handle to the parsed levels. It keeps the twelve levels reachable after the manager
  // has moved on to the file with three.
  const auto first = dm->dataLevels;
  dm->PrepareData();
  // Compares the handles themselves, so an equal but newly parsed list would fail.
  EXPECT_EQ(dm->dataLevels, first) << "the unchanged file is shared, not parsed again";
  UseLevels(Levels(3));
  dm->LoadLevels();
  EXPECT_NE(dm->dataLevels, first);
  EXPECT_EQ(dm->ListLevels().size(), 3u) << "a file that changed is read again";
  EXPECT_EQ(first->data.size(), 12u) << "levels handed out before stay as they were";
}

TEST_F(LevelLoading, TheCurrentLevelIsTheCounterHeldAtTheLastLevel) {
  UseLevels(Levels(12));
  DataManager* dm = Manager();
  // Asking for the current level with no list is an error, not a read past the end of an empty
  // one.
  EXPECT_THROW(dm->GetCurrentJsLevelData(), FieldError) << "no level loaded yet";
  dm->LoadLevels();
  ASSERT_EQ(dm->ListLevels().size(), 12u);
  // Counter and expected index: within the list they are equal, and from 12 on the last level, 11,
  // is repeated.
  for (auto [counter, expected] : {std::pair{0, 0}, {5, 5}, {11, 11}, {12, 11}, {40, 11}}) {
    dm->SetCurrentLevel(counter);
    EXPECT_EQ(dm->GetCurrentJsLevelData().name, "Level_" + std::to_string(expected)) << counter;
  }
}

TEST_F(LevelLoading, WithOneLevelEveryScreenIsThatLevel) {
  UseLevels(Levels(1));
  DataManager* dm = Manager();
  dm->LoadLevels();
  // With one level, the last index is 0, so any counter from 0 up gives that level.
  for (int counter : {0, 1, 2, 30}) {
    dm->SetCurrentLevel(counter);
    EXPECT_EQ(dm->CurrentLevel(), 0);
    EXPECT_EQ(dm->GetCurrentJsLevelData().name, "Level_0");
  }
}

TEST_F(LevelLoading, ABrokenReplacementFileStopsTheLoadWithItsName) {
  DataManager* dm = Manager();
  // The closing brace stands where a level or the end of the list is expected, at column 11. The
  // manager was created before this file was in place, so the error comes from the LoadLevels call
  // below.
  const std::string file = UseLevels("{\"data\": [}");
  try {
    dm->LoadLevels();
    ADD_FAILURE() << "a broken file was loaded";
  } catch (const FieldError& e) {
    EXPECT_NE(std::string(e.what()).find(file + ":1:11"), std::string::npos) << e.what();
  }
}

TEST_F(LevelLoading, TheReplacementFileWinsAndAMissingFileIsNamed) {
  // Turns the outcome of a load into text: the message of the error, or the word loaded.
  const auto failure = [](const std::string& asset) {
    try {
      LevelDataFile::Load(asset);
    } catch (const FieldError& e) {
      return std::string(e.what());
    }
    return std::string("loaded");
  };
  EXPECT_NE(failure("MainGame/none.json").find("MainGame/none.json: the level data file is missing"),
            std::string::npos);
  UseLevels(Levels(3));
  // The asset asked for does not exist, yet the load succeeds with three levels, so the
  // replacement is used before the asset is looked for.
  EXPECT_EQ(LevelDataFile::Load("MainGame/none.json").data.size(), 3u) << "the replacement is read, not the asset";
  const std::string gone = engine::Files::Combine(dir.path(), "gone.json");
  LevelDataFile::SetOverrideFile(gone);
  // A replacement that cannot be read is an error of its own; the load does not fall back to the
  // asset, though that one exists.
  EXPECT_EQ(failure("MainGame/data.json"), gone + ": the level data file could not be read");
}

// The program itself: the level file is checked when the data manager is created, and a broken
// one ends the program with the message and exit code 1.
TEST_F(LevelLoading, TheProgramStopsOnABrokenLevelFileWithTheFileAndPosition) {
  const std::string file = UseLevels("{\"data\": [\n  {\"name\": \"one\"}\n  {\"name\": \"two\"}\n]}");
  // popen passes on standard output alone, so the error stream is joined to it to catch the
  // message as well.
  const std::string command =
      std::string(QB_PROGRAM) + " --headless --frames 5 --data-dir " + dir.path() + " --levels " + file + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // pclose returns a wait status, not the exit code. WIFEXITED has to hold before WEXITSTATUS
  // means anything, because a program ended by a signal has no exit code.
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 1) << output;
  EXPECT_NE(output.find(file + ":3:3"), std::string::npos) << output;
}

// The counterpart of the case above: the same command line with a valid file has to end with 0,
// which shows that the 1 comes from the broken text and not from the options.
TEST_F(LevelLoading, TheProgramRunsWithAGoodReplacementFile) {
  const std::string file = UseLevels(Levels(2));
  const std::string command = std::string(QB_PROGRAM) + " --headless --frames 5 --data-dir " + dir.path() +
                              " --levels " + file + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quillbox

namespace quillbox {
namespace {

// Texts a read-then-write must give back: values an item's kind has no use for, a missing
// movement, unknown keys, a number's own spelling, another layout.
TEST(LevelDataFileKeepingText, AFileReadAndWrittenUnchangedIsTheSameBytes) {
  const std::string ground = R"({"type":2,"typeSpecialItem":0,"localPosition":{"x":0,"y":-3,"z":0},)"
                             R"("localScale":{"x":1,"y":1,"z":1},"localRotation":{"x":0,"y":0,"z":0,"w":1},)"
                             R"("animatorPosition":{"type":2,"isMoveByTween":true,"delta":2.5,"timeToMove":1.6,)"
                             R"("flipAtFirstTime":false}})";
  // 1.50 and -1e0 would come out as 1.5 and -1 if written from their values, and the scale,
  // rotation and movement are absent. Only kept text can give these bytes back.
  const std::string star = R"({"type":0,"typeSpecialItem":3,"localPosition":{"x":1.50,"y":-1e0,"z":0}})";
  const std::string level = R"({"typeBoss":0,"name":"A","listItem":[)" + ground + "," + star + R"(],"scoreBonus":0})";
  const std::string other = R"({"typeBoss":0,"name":"B","listItem":[],"scoreBonus":5})";
  // The same two levels once on a single line and once spread over several with indentation, so
  // the text between the levels is tested too.
  for (const std::string& text : {"{\"data\":[" + level + "," + other + "]}",
                                  "{\n  \"data\": [\n    " + level + ",\n    " + other + "\n  ]\n}\n"}) {
    SCOPED_TRACE(text);
    JsAllDataLevel read = LevelDataFile::ParseKeepingText(text, "kept.json");
    EXPECT_EQ(LevelDataFile::Write(read), text);
    // A copy of the list (as an editor's undo keeps) is written the same.
    const JsAllDataLevel copy = read;
    // The copy carries the kept text with it, so it does not depend on the list it was copied
    // from.
    EXPECT_EQ(LevelDataFile::Write(copy), text);

    // Changing one level writes that one from its values and keeps the other's text.
    read.data[1].scoreBonus = 10;
    const std::string written = LevelDataFile::Write(read);
    EXPECT_NE(written.find(level), std::string::npos) << written;
    // Finding the other level's text is not enough; reading the result back shows that the new
    // bonus of 10 was written.
    EXPECT_EQ(LevelDataFile::Parse(written, "w.json"), read);
    // Reordered, each level keeps its own text.
    read.data[1].scoreBonus = 5;
    // The bonus is back at 5 by now, so both levels match the text they came from and only their
    // order differs.
    std::swap(read.data[0], read.data[1]);
    // The layout around the levels is not kept once the order changes: both inputs, the indented
    // one included, come out as one compact line, with each level's own bytes inside it.
    EXPECT_EQ(LevelDataFile::Write(read), "{\"data\":[" + other + "," + level + "]}");
  }
}

TEST(LevelDataFileKeepingText, ALevelChangedAndChangedBackIsItsTextAgain) {
  const std::string text = Levels(3);
  JsAllDataLevel read = LevelDataFile::ParseKeepingText(text, "l.json");
  read.data[1].name = "Renamed";
  EXPECT_NE(LevelDataFile::Write(read), text);
  // The values alone decide: once they equal what was read, the original text comes back, although
  // the level was edited in between.
  read.data[1].name = "Level_1";
  EXPECT_EQ(LevelDataFile::Write(read), text);
  // A level made afresh has no text of its own and is written from its values.
  read.data.push_back(JsLevelData("New", {}, 0));
  // Compares values and not bytes, because the added level has no earlier text to match.
  EXPECT_EQ(LevelDataFile::Parse(LevelDataFile::Write(read), "l.json"), read);
}

}  // namespace
}  // namespace quillbox

namespace quillbox {
namespace {

// Every shipped level file, each of its levels as a file of its own (the fuzz targets' seeds),
// and the fuzz corpus of level files: what reads is written back byte for byte, and with one
// level changed every other level keeps its bytes.
TEST(LevelDataFileKeepingText, EveryShippedAndCorpusFileIsWrittenBackAsItWasRead) {
  namespace fs = std::filesystem;
  // Name and text of each input; the name is what a failure shows.
  std::vector<std::pair<std::string, std::string>> files;
  const std::string shipped =
      testing_data::ReadFile(engine::Files::Combine(QB_SOURCE_DIR, "assets/MainGame/data.json"));
  files.emplace_back("assets/MainGame/data.json", shipped);
  const JsAllDataLevel levels = LevelDataFile::Parse(shipped, "shipped");
  for (size_t i = 0; i < levels.data.size(); ++i)
    files.emplace_back("level " + std::to_string(i + 1), LevelDataFile::Write(JsAllDataLevel({levels.data[i]})));
  // Folders of fuzz inputs, taken as they are. Some of these files are expected not to parse.
  for (const char* folder : {"tests/fuzz/crashes/level_data_text", "tests/fuzz/crashes/level_data_tree"})
    for (const auto& entry : fs::directory_iterator(fs::path(QB_SOURCE_DIR) / folder))
      files.emplace_back(entry.path().string(), testing_data::ReadFile(entry.path().string()));
  size_t read = 0;
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    JsAllDataLevel all;
    try {
      all = LevelDataFile::ParseKeepingText(text, name);
    } catch (const FieldError&) {
      continue;  // refused as it would be in the editor: nothing to write back
    }
    // Counts the inputs that parsed, for the check after the loop.
    ++read;
    // A plain comparison instead of EXPECT_EQ, so a failure does not print two whole level files.
    EXPECT_TRUE(LevelDataFile::Write(all) == text);
    // Using the first level without a check relies on the parser refusing a file that holds none.
    all.data[0].name += " changed";
    const std::string written = LevelDataFile::Write(all);
    // Starts at 1 because level 0 was just changed. The other levels still have the text they were
    // read from, and it must appear unaltered in the output.
    for (size_t i = 1; i < all.data.size(); ++i)
      EXPECT_NE(written.find(all.data[i].sourceText->text), std::string::npos) << "level " << i + 1;
  }
  // The shipped file and its n levels make n + 1 readable inputs, so the count must exceed n even
  // if every fuzz file is refused. Without this, a parser that refused everything would pass.
  EXPECT_GT(read, levels.data.size()) << "the shipped file and its levels all read";
}

}  // namespace
}  // namespace quillbox
