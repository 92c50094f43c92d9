// Field declarations: keys taken from member names, editor hints reaching a visitor that asks
// for them, and keys no field declares warned of with their source and path, alike by the tree
// reader, the text reader and template files.

#include "engine/serialization/fields.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/component_registry.h"
#include "engine/core/template_asset.h"
#include "engine/core/world.h"
#include "engine/serialization/field_declaration.h"
#include "engine/serialization/field_ranges.h"
#include "engine/serialization/fields_text_reader.h"
#include "support/headless_world.h"

namespace {

using engine::Json;

struct Damage {
  int amount = 0;
  float range_ = 0;  // private-style name: the key is "range"

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, amount, .label = "Hit points", .unit = "hp", .min = 0, .max = 100, .step = 5);
    QB_FIELD(v, range_);
  }
  bool operator==(const Damage&) const = default;
};

struct Weapon {
  std::string name;
  Damage damage;
  std::vector<Damage> combo;
  int tier = 0;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, name);
    QB_FIELD(v, damage);
    QB_FIELD(v, combo);
    v("weaponTier", tier);  // the stored key differs from the member
  }
  bool operator==(const Weapon&) const = default;
};

// The lines logged, each checked to be a warning (not an error) and given without the mark.
std::vector<std::string> Warnings(const engine::Debug::Capture& log) {
  const std::string mark = "Warning: ";
  std::vector<std::string> out;
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    EXPECT_EQ(line.text.rfind(mark, 0), 0u) << line.text;
    out.push_back(line.text.substr(line.text.rfind(mark, 0) == 0 ? mark.size() : 0));
  }
  return out;
}

// "src:3:7: path: ..." -> "src: path: ...", to set the text reader's lines beside the tree's.
std::string WithoutPosition(std::string line) {
  const size_t colon = line.find(':');
  const size_t end = line.find(": ");
  if (colon != std::string::npos && end != std::string::npos && colon < end) line.erase(colon, end - colon);
  return line;
}

TEST(Fields, KeysComeFromMemberNamesAndFilesKeepTheirSpelling) {
  EXPECT_STREQ(engine::FieldKey<"speed">(), "speed");
  EXPECT_STREQ(engine::FieldKey<"range_">(), "range");
  Weapon w{"axe", {7, 1.5f}, {{1, 2}}, 3};
  const Json j = engine::ToJson(w);
  EXPECT_EQ(j.dump(),
            R"({"name":"axe","damage":{"amount":7,"range":1.5},"combo":[{"amount":1,"range":2.0}],"weaponTier":3})");
  EXPECT_EQ(engine::FromJson<Weapon>(j), w);
}

TEST(Fields, UnknownKeysWarnWithSourceAndPathInBothReaders) {
  struct Case {
    const char* text;
    std::vector<std::string> warnings;  // as the tree reader words them
    const char* textPosition;           // line:column the text reader adds to the first one
  };
  const Case cases[] = {
      {R"({"name": "axe", "damage": {"amount": 3, "range": 1}, "combo": [], "weaponTier": 2})", {}, nullptr},
      {R"({"name": "axe", "nmae": "x"})", {"weapons.json: nmae: no such field"}, "1:17"},
      {R"({"damage": {"amount": 3, "range_": 1}})", {"weapons.json: damage.range_: no such field"}, "1:26"},
      {"{\"combo\": [{\"amount\": 1},\n  {\"amuont\": 2}],\n \"tier\": 1}",
       {"weapons.json: combo[1].amuont: no such field", "weapons.json: tier: no such field"},
       "2:4"},
      // A key inside a value that no field asked for is not looked at.
      {R"({"extra": {"deep": {"deeper": 1}}})", {"weapons.json: extra: no such field"}, "1:2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Debug::Capture tree;
    const Weapon fromTree = engine::FromJson<Weapon>(engine::ParseJson(c.text, "weapons.json"), "weapons.json");
    EXPECT_EQ(Warnings(tree), c.warnings);

    engine::Debug::Capture text;
    const Weapon fromText = engine::FromJsonText<Weapon>(c.text, "weapons.json");
    EXPECT_EQ(fromText, fromTree);
    std::vector<std::string> textLines = Warnings(text);
    ASSERT_EQ(textLines.size(), c.warnings.size());
    if (c.textPosition)
      EXPECT_EQ(textLines[0].rfind(std::string("weapons.json:") + c.textPosition + ": ", 0), 0u) << textLines[0];
    for (std::string& line : textLines) line = WithoutPosition(line);
    EXPECT_EQ(textLines, c.warnings);
  }
}

// Like the inspector's visitor: takes hints; a field without one reaches it with none.
struct Inspector {
  std::map<std::string, engine::FieldHint> hints;
  std::vector<std::string> keys;
  template <class T>
  void operator()(const char* key, T&, const engine::FieldHint& hint = {}) {
    keys.push_back(key);
    hints[key] = hint;
  }
};

// The hints reach a visitor that asks for them; one that does not ask sees the same fields.
TEST(Fields, HintsReachAVisitorThatAsksForThem) {
  Inspector inspector;
  Damage d;
  d.Fields(inspector);
  EXPECT_EQ(inspector.keys, (std::vector<std::string>{"amount", "range"}));
  const engine::FieldHint& amount = inspector.hints["amount"];
  EXPECT_EQ(amount.min, 0.0);
  EXPECT_EQ(amount.max, 100.0);
  EXPECT_EQ(amount.step, 5.0);
  EXPECT_EQ(amount.label, "Hit points");
  EXPECT_EQ(amount.unit, "hp");
  EXPECT_FALSE(inspector.hints["range"].min.has_value());

  std::vector<std::string> plain;
  auto names = [&plain](const char* key, auto&) { plain.push_back(key); };
  d.Fields(names);
  EXPECT_EQ(plain, inspector.keys);
}

struct Probe : engine::Component {
  QB_COMPONENT(Probe, engine::Component)
 public:
  int type = 0;  // named like a key of the format: set under "fields"
  float speed = 0;
  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, type);
    QB_FIELD(v, speed);
  }
};

// Keys the loader reads itself stay quiet; a misspelt component or object key is named once,
// when the file loads, not at every copy.
// Ranges are held in the field's own type: a float field takes its bound 0.7 typed as 0.7 (the
// float just below the double 0.7), and the texts write numbers as the field holds them.
TEST(Fields, HintRangesHoldTheirBoundsInTheFieldsTypeAndSayWhatIsOutside) {
  const engine::FieldHint fine{.max = 0.7};
  EXPECT_TRUE(fine.Allows(0.7f));
  EXPECT_FALSE(fine.Allows(0.7000001f));
  EXPECT_EQ(fine.OutsideText(0.71f), "0.71 is above 0.7");
  const engine::FieldHint tenth{.unit = "s", .min = 0.1, .max = 60};
  EXPECT_TRUE(tenth.Allows(0.1f));
  EXPECT_TRUE(tenth.Allows(60.0f));
  EXPECT_FALSE(tenth.Allows(0.09f));
  EXPECT_FALSE(tenth.Allows(60.01f));
  EXPECT_FALSE(tenth.Allows(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(tenth.RangeText<float>(), "0.1 .. 60 s");
  EXPECT_EQ(tenth.OutsideText(75.0f), "75 s is outside 0.1 .. 60 s");
  EXPECT_EQ(tenth.OutsideText(8.6f), "8.6 s is outside 0.1 .. 60 s");

  const engine::FieldHint atLeast{.min = 0};
  EXPECT_TRUE(atLeast.Allows(0));
  EXPECT_FALSE(atLeast.Allows(-1));
  EXPECT_EQ(atLeast.RangeText<int>(), "at least 0");
  EXPECT_EQ(atLeast.OutsideText(-1), "-1 is below 0");
  const engine::FieldHint atMost{.unit = "hp", .max = 5};
  EXPECT_EQ(atMost.OutsideText(7), "7 hp is above 5 hp");
  EXPECT_EQ(atMost.RangeText<int>(), "at most 5 hp");

  const engine::FieldHint none;
  EXPECT_TRUE(none.Allows(-1e30));
  EXPECT_EQ(none.RangeText<double>(), "");
}

struct Leg {
  float length = 1;
  engine::Vector3 at{};
  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, length, .unit = "units", .min = 0, .max = 10);
    QB_FIELD(v, at, .min = -5, .max = 5);
  }
};

struct Walk {
  int pace = 1;
  std::vector<Leg> legs;
  std::optional<Leg> spare;
  std::string name = "w";
  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, pace, .min = 1, .max = 3);
    QB_FIELD(v, legs);
    QB_FIELD(v, spare);
    QB_FIELD(v, name);
  }
};

// Every value outside its declared range is found, with its path: nested records, list entries,
// present optional records and each component of a vector; fields without a range never are.
TEST(Fields, ValuesOutsideTheirRangesAreFoundWithTheirPaths) {
  Walk walk;
  EXPECT_TRUE(engine::FieldsOutOfRange(walk).empty());
  walk.pace = 4;
  walk.legs = {Leg{}, Leg{11, {0, 6, -7}}};
  walk.spare = Leg{-1, {}};
  std::vector<std::string> found;
  for (const auto& p : engine::FieldsOutOfRange(walk)) found.push_back(p.path + " " + p.text);
  EXPECT_EQ(found,
            (std::vector<std::string>{"pace 4 is outside 1 .. 3", "legs[1].length 11 units is outside 0 .. 10 units",
                                      "legs[1].at.y 6 is outside -5 .. 5", "legs[1].at.z -7 is outside -5 .. 5",
                                      "spare.length -1 units is outside 0 .. 10 units"}));
  // A caller that checks the list's entries by themselves leaves it out.
  found.clear();
  for (const auto& p : engine::FieldsOutOfRange(walk, {"legs"})) found.push_back(p.path);
  EXPECT_EQ(found, (std::vector<std::string>{"pace", "spare.length"}));
}

TEST(Fields, TemplateFilesWarnOfUnknownKeysOnceAndNotOfTheirOwn) {
  engine::ComponentRegistry::Global().Register<Probe>("FieldsTestProbe");
  struct Case {
    const char* text;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {R"({"objects": [{"id": 1, "name": "A", "tag": "Untagged", "layer": 0, "active": true, "position": [1, 2],
          "rotation": 0, "scale": [1, 1], "components": [{"type": "FieldsTestProbe", "enabled": false,
          "speed": 2, "fields": {"type": 3}}], "children": [{"name": "B"}]}], "name": "S"})",
       {}},
      {R"({"name": "T", "components": [{"type": "FieldsTestProbe", "sped": 2}]})",
       {"probe.json: T.components[0] FieldsTestProbe.sped: no such field"}},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "postion": [1, 0]}]}], "nmae": "S"})",
       {"probe.json: nmae: no such field", "probe.json: objects[0].children[0].postion: no such field"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing_support::HeadlessWorld w;
    engine::Debug::Capture log;
    auto asset = engine::TemplateAsset::FromText(c.text, "probe.json");
    EXPECT_EQ(Warnings(log), c.warnings);
    log.Clear();
    if (asset->isScene()) {
      asset->InstantiateScene(w.world());
    } else {
      engine::GameObject* g = asset->Instantiate(w.world(), nullptr, nullptr, nullptr);
      w->Instantiate(*g);  // a copy reads its fields again
    }
    EXPECT_EQ(Warnings(log), std::vector<std::string>{});
  }
}

}  // namespace
