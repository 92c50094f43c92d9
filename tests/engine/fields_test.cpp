// Field declarations: keys taken from member names, editor hints reaching a visitor that asks
// for them, and keys no field declares warned of with their source and path, alike by the tree
// reader, the text reader and template files.

#include "engine/serialization/fields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/component_registry.h"
#include "engine/core/template_asset.h"
#include "engine/core/world.h"
#include "engine/serialization/field_declaration.h"
#include "engine/serialization/fields_text_reader.h"
#include "support/headless_world.h"

namespace {

using engine::Json;

struct Damage {
  int amount = 0;
  float range_ = 0;  // private-style name: the key is "range"

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, amount, .min = 0, .max = 100, .step = 5, .tooltip = "Hit points taken");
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
  EXPECT_EQ(amount.tooltip, "Hit points taken");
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
