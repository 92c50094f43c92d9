// The checks of the level file: each rule on a small level that breaks it, and the file rules.

#include "editor/level_checks.h"

#include <gtest/gtest.h>

#include "editor/editor_fixture.h"
#include "engine/serialization/fields.h"
#include "engine/ui/field_inspector.h"

namespace quillbox {
namespace {

using editor_test::Level;

// Every item gets an animatorPosition, so a test may write through it without checking.
// BarrierMove and Bird get a filled one with a duration of 2 s, inside the 0 .. 60 s the checks
// allow.
JsItemData Item(TypeItem type, float x, float y) {
  JsItemData item;
  item.type = type;
  item.localPosition = {x, y, 0};
  item.animatorPosition = JsAnimatorPosition{};
  if (type == TypeItem::BarrierMove || type == TypeItem::Bird)
    item.animatorPosition = JsAnimatorPosition{TypeMoveTransform::Move_Horizontal_To_Left, true, 2, 2, false};
  return item;
}

// Works on its own copy and removes ground only where x equals a listed number exactly: {-7} takes
// the ground at -7 and leaves any other kind of item standing there.
JsLevelData Without(JsLevelData level, std::initializer_list<float> groundAt) {
  std::erase_if(level.listItem, [&](const JsItemData& item) {
    return item.type == TypeItem::Ground &&
           std::find(groundAt.begin(), groundAt.end(), item.localPosition.x) != groundAt.end();
  });
  return level;
}

// One problem to a line; a level without problems gives an empty string, which several tests
// compare against.
std::string Problems(const JsLevelData& level) {
  std::string all;
  for (const LevelProblem& p : LevelChecks::CheckLevel(level, 0)) all += p.text + "\n";
  return all;
}

TEST(LevelChecks, EachRuleOfALevelCatchesTheLevelThatBreaksIt) {
  EXPECT_EQ(Problems(Level("flat", 3, 1)), "");
  auto with = [](JsLevelData level, JsItemData item) {
    level.listItem.push_back(item);
    return level;
  };
  JsLevelData arena = Level("arena", 2);
  arena.typeBoss = TypeBoss::Boss1_Low;
  struct Case {
    const char* what;
    JsLevelData level;
    const char* expected;
  };
  // Item fills in no special item, so this carrier is empty.
  JsItemData flipped = Item(TypeItem::Special_Item, 0, 0);
  const Case cases[] = {
      {"off the screen", with(Level("a"), Item(TypeItem::Star, 8.6f, 0)),
       "Star 18: localPosition.x 8.6 units is outside -8.45 .. 8.45 units"},
      {"a movement too long",
       with(Level("a"),
            [] {
              JsItemData bird = Item(TypeItem::Bird, 0, 0);
              bird.animatorPosition->timeToMove = 75;
              return bird;
            }()),
       "Bird 18: animatorPosition.timeToMove 75 s is outside 0 .. 60 s"},
      {"no ground where characters enter", Without(Level("a"), {-7}), "left edge"},
      {"no ground where they leave", Without(Level("a"), {8}), "right edge"},
      {"a gap of six", Without(Level("a"), {-4, -3, -2, -1, 0, 1}), "gap of 6"},
      {"thorns at the edge", with(Level("a"), Item(TypeItem::Thorns, -5.2f, -3)), "nothing deadly"},
      {"a mover whose path reaches the edge", with(Level("a"), Item(TypeItem::BarrierMove, -3, -2)), "nothing deadly"},
      {"thorns where a character comes back", with(Level("a"), Item(TypeItem::Thorns, 4.6f, -3)),
       "reaches x 5.05: a character coming back at x 5.45"},
      {"thorns too soon after coming back", with(Level("a"), Item(TypeItem::Thorns, -4.4f, -3)),
       "reaches x -4.85: a character coming back 3 units left of the screen meets it within 1.5 s (keep it right of x "
       "-4.7)"},
      {"a spring at the edge", with(Level("a"), Item(TypeItem::Spring, 6, -3)), "spring"},
      {"a carrier with nothing", with(Level("a"), flipped), "carries no special item"},
      {"an arena without a bonus", arena, "bonus"},
      {"an arena with thorns",
       with(
           [&] {
             // The bonus is set on a copy, so arena keeps its zero bonus for the case above.
             auto l = arena;
             l.scoreBonus = 5;
             return l;
           }(),
           Item(TypeItem::Thorns, 0, -3)),
       "no Thorns"},
      {"an arena with a hole",
       Without(
           [&] {
             auto l = arena;
             l.scoreBonus = 5;
             return l;
           }(),
           {0}),
       "whole floor"},
  };
  for (const Case& c : cases) {
    const std::string found = Problems(c.level);
    // Only a fragment has to appear, since one change may break several rules at once.
    EXPECT_NE(found.find(c.expected), std::string::npos) << c.what << ": " << found;
  }
  // A gap of five can be jumped; the mover well inside the screen is fine.
  EXPECT_EQ(Problems(Without(Level("a"), {-4, -3, -2, -1, 0})), "");
  EXPECT_EQ(Problems(with(Level("a"), Item(TypeItem::BarrierMove, 1, -2))), "");
  // Thorns reaching exactly the limits of a character coming back are fine.
  EXPECT_EQ(Problems(with(Level("a"), Item(TypeItem::Thorns, 4.5f, -3))), "");
  // Thorns reach 0.45 to each side. On the right, 4.5 + 0.45 = 4.95 is accepted, while 4.6 reaches
  // 5.05 and is a problem above. On the left, -4.25 - 0.45 = -4.7 is the limit itself, while -4.4
  // reaches -4.85, beyond it.
  EXPECT_EQ(Problems(with(Level("a"), Item(TypeItem::Thorns, -4.25f, -3))), "");
}

// One source of the ranges: every bound the inspector shows for a level or an item, passed, is a
// problem for the checks, named by its field; the bound itself is not.
TEST(LevelChecks, EveryRangeTheInspectorShowsIsAProblemWhenPassed) {
  // Sets one field in a copy of the JSON by following its dotted keyPath: for
  // animatorPosition.timeToMove the loop steps into animatorPosition, cuts that part off the path
  // and leaves timeToMove for the last step. A vector field is changed in its x alone.
  const auto setAt = [](engine::Json j, const engine::InspectorField& f, double value) {
    engine::Json* at = &j;
    std::string path = f.keyPath;
    for (size_t dot; (dot = path.find('.')) != std::string::npos; path.erase(0, dot + 1))
      at = &(*at)[path.substr(0, dot)];
    at = &(*at)[path];
    if (f.kind == engine::InspectorField::Kind::Vector) at = &(*at)["x"];
    *at = value;
    return j;
  };
  JsItemData mover = Item(TypeItem::BarrierMove, 0, -2);
  mover.animatorPosition->delta = 0.5f;
  int ranges = 0;
  for (const engine::InspectorField& f : engine::FieldInspector().Describe("Selected", mover)) {
    for (const std::optional<double>& bound : {f.min, f.max}) {
      if (!bound) continue;
      ++ranges;
      // One unit outside the bound: a range of 0 .. 60 is tried at -1 and 61. The comparison is by
      // value, so a field whose two bounds were equal would step upwards both times.
      const double past = *bound + (bound == f.max ? 1 : -1);
      JsLevelData level = Level("a");
      level.listItem.push_back(engine::FromJson<JsItemData>(setAt(engine::ToJson(mover), f, past)));
      // The colon before the key and the blank or .x after it tie the match to the field's own
      // message, as in "Star 18: localPosition.x 8.6 units".
      EXPECT_NE(Problems(level).find(": " + f.keyPath + (f.kind == engine::InspectorField::Kind::Vector ? ".x " : " ")),
                std::string::npos)
          << f.path << " at " << past << ": " << Problems(level);
      // The same item again, now on the bound. Only the field's name must be absent, because a
      // mover placed there may still break other rules, such as the one about the edges.
      level.listItem.back() = engine::FromJson<JsItemData>(setAt(engine::ToJson(mover), f, *bound));
      EXPECT_EQ(Problems(level).find(f.keyPath), std::string::npos) << f.path << " at its bound: " << Problems(level);
    }
  }
  // Without this count the loop would pass having tried nothing if the inspector described no
  // ranges.
  EXPECT_GE(ranges, 8) << "position, scale, distance and duration each have two bounds";

  JsLevelData level = Level("a");
  for (const engine::InspectorField& f : engine::FieldInspector().Describe("Level", level)) {
    if (!f.max) continue;
    JsLevelData past = engine::FromJson<JsLevelData>(setAt(engine::ToJson(level), f, *f.max + 1));
    EXPECT_NE(Problems(past).find(f.keyPath + " "), std::string::npos) << f.path << ": " << Problems(past);
  }
}

TEST(LevelChecks, TheFileNeedsItsBossesUniqueNamesEveryKindAndEachSpecialItemOnce) {
  std::vector<JsLevelData> levels;
  // Messages count levels from 1, so index 14 is level 15, the end of the first block of 15. These
  // levels hold flat ground alone, which leaves Star, Live and the special items unused.
  for (int i = 0; i < 45; ++i) levels.push_back(Level("L" + std::to_string(i)));
  auto describe = [&] {
    std::string all;
    for (const LevelProblem& p : LevelChecks::CheckFile(levels)) all += p.Describe(levels) + "\n";
    return all;
  };
  std::string found = describe();
  EXPECT_NE(found.find("level 15 (L14): closes a block of 15 and needs a boss"), std::string::npos) << found;
  EXPECT_NE(found.find("no level uses Star, Live, Barrier"), std::string::npos) << found;
  EXPECT_NE(found.find("no level carries Freeze"), std::string::npos) << found;

  // Three rules broken at once: another boss than level 15 needs, a boss inside a block, and index
  // 7 taking the name of index 6, reported as levels 8 and 7.
  levels[14].typeBoss = TypeBoss::Boss1_Normal;
  levels[3].typeBoss = TypeBoss::Boss1_Low;
  levels[7].name = "L6";
  found = describe();
  EXPECT_NE(found.find("level 15 (L14): holds Boss1_Normal: it needs Boss1_Low"), std::string::npos) << found;
  EXPECT_NE(found.find("level 4 (L3): holds a boss, but bosses close the blocks of 15 only"), std::string::npos)
      << found;
  EXPECT_NE(found.find("level 8 (L6): the name is also used by level 7"), std::string::npos) << found;
  levels.resize(44);
  EXPECT_NE(describe().find("44 levels: the game needs at least 45"), std::string::npos);
}

}  // namespace
}  // namespace quillbox

namespace quillbox {
namespace {

// Huge finite values are printed as numbers: a float times a hundred must not overflow on the way.
TEST(LevelChecks, HugeFiniteValuesArePrintedAsNumbers) {
  // Times a hundred, both values pass the largest float, about 3.4e38, and would print as inf. The
  // search for inf covers the whole text, not just the number.
  for (float x : {-1e38f, 3.4e38f}) {
    SCOPED_TRACE(x);
    JsLevelData level = Level("far");
    level.listItem.push_back(Item(TypeItem::Thorns, x, 0));
    const std::string text = Problems(level);
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    EXPECT_NE(text.find(x < 0 ? "-1e+38" : "3.4e+38"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace quillbox
