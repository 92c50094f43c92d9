// Scenes and templates from JSON: fields, references, nesting, validation messages, loading by
// name over frames and objects kept across loads.

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/object_fields.h"
#include "engine/core/template_asset.h"
#include "engine/core/world.h"
#include "engine/serialization/field_declaration.h"
#include "support/headless_world.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Json;
using engine::Ref;
using engine::TemplateAsset;
using testing_support::HeadlessWorld;

// Parses scene and template JSON, instantiates it in a headless world and checks the live objects
// that result. Mover carries one field of each kind the tests use, from numbers and an enum to
// object and component references, and its Fields method is the single list through which they are
// read. Text goes through Parse, where bad content is refused with a FieldError, and only then
// into a world as a scene, a template or a load by name. Mover has to be registered before text
// that names it is parsed, which the fixture sees to.
enum class Mood : int { Calm = 0, Angry = 2 };

struct Mover : Component {
  QB_COMPONENT(Mover, engine::Component)
 public:
  float speed = 1;
  int jumps = 0;
  bool flying = false;
  Mood mood = Mood::Calm;
  std::string label;
  std::vector<int> path;
  engine::Vector3 goal;
  Ref<GameObject> partner;
  Ref<Mover> partnerMover;
  // Has three states: -1 means Awake has not run, 0 that it ran with an empty partner, 1 that the
  // partner was already set.
  int awakeSawPartner = -1;

  // A template, so the same list serves whatever visitor is passed in. awakeSawPartner is left
  // out, so only Awake writes it.
  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, speed);
    QB_FIELD(v, jumps);
    QB_FIELD(v, flying);
    QB_FIELD(v, mood);
    QB_FIELD(v, label);
    QB_FIELD(v, path);
    QB_FIELD(v, goal);
    QB_FIELD(v, partner);
    QB_FIELD(v, partnerMover);
  }
  void Awake() override { awakeSawPartner = partner ? 1 : 0; }
};

class CoreScene : public ::testing::Test {
 protected:
  // Runs once before the tests of this fixture; without it, parsing would reject "Mover" as an
  // unknown component type.
  static void SetUpTestSuite() { engine::ComponentRegistry::Global().Register<Mover>(); }
};

// The second argument is the source name that error messages carry, and the bad content test looks
// for it.
std::shared_ptr<TemplateAsset> Parse(const char* text) { return TemplateAsset::FromText(text, "test.json"); }

TEST_F(CoreScene, FieldsAndReferencesAreSetBeforeAwake) {
  // A refers to id 2 before that object appears in the text, so references cannot be resolved in
  // reading order. The same id serves both kinds: partner gets the object, partnerMover the Mover
  // on it.
  auto scene = Parse(R"({"objects": [
    {"id": 1, "name": "A", "position": [1, 2], "rotation": 90, "components": [
      {"type": "Mover", "speed": 2.5, "jumps": 3.0, "flying": true, "mood": 2, "label": "hi",
       "path": [1, 2, 3], "goal": {"x": 4, "y": 5}, "partner": 2, "partnerMover": 2}]},
    {"id": 2, "name": "B", "active": false, "components": [{"type": "Mover"}],
     "children": [{"name": "C", "scale": {"x": 2, "y": 2, "z": 1}}]}
  ]})");
  HeadlessWorld w;
  scene->InstantiateScene(w.world());
  GameObject* a = w->Find("A");
  ASSERT_NE(a, nullptr);
  auto* m = a->GetComponent<Mover>();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->speed, 2.5f);
  EXPECT_EQ(m->jumps, 3) << "any JSON number fits an integer field";
  EXPECT_TRUE(m->flying);
  // The enum is matched by its value, not its position: 2 is Angry although it is the second
  // entry.
  EXPECT_EQ(m->mood, Mood::Angry);
  EXPECT_EQ(m->label, "hi");
  EXPECT_EQ(m->path, (std::vector<int>{1, 2, 3}));
  // The JSON gives only x and y; z stays 0.
  EXPECT_EQ(m->goal, engine::Vector3(4, 5, 0));
  EXPECT_EQ(m->awakeSawPartner, 1) << "references resolve before Awake";
  ASSERT_TRUE(m->partner);
  EXPECT_EQ(m->partner->name(), "B");
  ASSERT_TRUE(m->partnerMover);
  EXPECT_FALSE(m->partner->activeSelf());
  EXPECT_EQ(w->Find("B"), nullptr) << "inactive objects are not found by name";
  EXPECT_EQ(a->transform().position(), engine::Vector3(1, 2, 0));
  EXPECT_NEAR(a->transform().eulerAngles().z, 90.0f, 1e-3f);
  // Searching from a transform reaches C although its parent B is inactive, unlike the world's
  // search by name.
  EXPECT_EQ(m->partner->transform().Find("C")->localScale(), engine::Vector3(2, 2, 1));
}

TEST_F(CoreScene, WrittenFieldsReadBackEqual) {
  HeadlessWorld w;
  GameObject* g = w->CreateGameObject("g");
  auto* m = g->AddComponent<Mover>();
  // The values set here differ from Mover's defaults, so a field that is not carried over would
  // show in the copy (speed 1 instead of 7).
  m->speed = 7;
  m->label = "x";
  m->path = {5};
  m->goal = {1, 1, 1};
  GameObject* copy = w->Instantiate(*g);
  auto* c = copy->GetComponent<Mover>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->speed, 7);
  EXPECT_EQ(c->label, "x");
  EXPECT_EQ(c->path, std::vector<int>{5});
  EXPECT_EQ(c->goal, engine::Vector3(1, 1, 1));
  EXPECT_NE(c, m);
}

TEST_F(CoreScene, ACopyPointsAtItsOwnPartsAndKeepsOutsideReferences) {
  HeadlessWorld w;
  GameObject* outside = w->CreateGameObject("outside");
  GameObject* root = w->CreateGameObject("root");
  GameObject* child = w->CreateGameObject("child", &root->transform());
  auto* m = root->AddComponent<Mover>();
  // partner points inside the copied hierarchy and partnerMover outside it, so one copy shows both
  // rules: the first is redirected to the new child, the second is left as it is.
  m->partner = Ref<GameObject>(child);
  m->partnerMover = Ref<Mover>(outside->AddComponent<Mover>());
  GameObject* copy = w->Instantiate(*root);
  auto* c = copy->GetComponent<Mover>();
  ASSERT_TRUE(c->partner);
  EXPECT_NE(c->partner.Get(), child) << "the copy's child, not the original's";
  EXPECT_EQ(c->partner->transform().parent(), &copy->transform());
  EXPECT_EQ(c->partnerMover.Get(), m->partnerMover.Get());
}

TEST_F(CoreScene, BadContentNamesTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"name": "T", "components": [{"type": "Mover", "speed": "fast"}]})", "speed: expected a number"},
      {R"({"name": "T", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
      {R"({"name": "T", "components": [{"type": "Mover", "partner": 9}]})", "no object with id 9"},
      {R"({"name": "T", "layer": "NoSuchLayer"})", "no layer named 'NoSuchLayer'"},
      {R"({"name": "T", "children": [{"template": "Items/DoesNotExist"}]})", "no template named"},
      {R"({"name": "T", "components": [)", "test.json:1:"},
  };
  for (const Case& c : cases) {
    try {
      // The error has to come from parsing alone, since nothing is instantiated here. If no
      // exception comes, the next line records the failure and the loop goes on to the next case.
      Parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(CoreScene, ScenesLoadByNameOverFramesAndKeptObjectsSurvive) {
  HeadlessWorld w;
  auto sceneA = Parse(R"({"name": "A", "objects": [{"name": "inA"}]})");
  auto sceneB = Parse(R"({"name": "B", "objects": [{"name": "inB"}]})");
  // Returns null for a name other than A or B, which is how the load of "Missing" below fails.
  w->sceneSource = [&](const std::string& name) { return name == "A" ? sceneA : name == "B" ? sceneB : nullptr; };
  std::vector<std::string> activated;
  // The subscription must be held in a variable, or it would end at once and no name would be
  // recorded.
  auto sub = w->sceneActivated.Subscribe([&](const std::string& n) { activated.push_back(n); });

  auto op = w->LoadSceneAsync("A");
  EXPECT_FALSE(op->isDone) << "nothing happens inside the call";
  w.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(w->activeSceneName(), "A");
  GameObject* kept = w->CreateGameObject("kept");
  w->DontDestroyOnLoad(kept);
  // Not marked itself: it survives the load only because its parent is kept.
  GameObject* keptChild = w->CreateGameObject("keptChild", &kept->transform());
  // Taken while scene A is active, so that the handle can show A's object going away when B is
  // loaded.
  Ref<GameObject> inA(w->Find("inA"));
  ASSERT_TRUE(inA);

  w->LoadSceneAsync("B");
  w.Step();
  EXPECT_FALSE(inA);
  EXPECT_NE(w->Find("inB"), nullptr);
  EXPECT_NE(w->Find("kept"), nullptr);
  EXPECT_TRUE(Ref<GameObject>(keptChild));
  EXPECT_EQ(activated, (std::vector<std::string>{"A", "B"}));

  // Must exist before the failing load, so that the error logged during the step is captured.
  engine::Debug::Capture capture;
  w->LoadSceneAsync("Missing");
  w.Step();
  EXPECT_TRUE(capture.ContainsError("Missing"));
  EXPECT_EQ(w->activeSceneName(), "B") << "a missing scene leaves the loaded one";
}

TEST_F(CoreScene, NestedTemplatesTakeOverrides) {
  HeadlessWorld w;
  // Nested templates are looked up during parsing, so the root has to be set before Parse for
  // "Basic" to be found.
  engine::Resources::SetRoot(QB_SOURCE_DIR "/tests/engine/fixtures");
  // The override's partner 3 is an id of this outer text, so it must resolve to Peer and not to
  // something within Basic.
  auto outer = Parse(R"({"name": "Level", "children": [
    {"id": 3, "name": "Peer", "components": [{"type": "Mover", "speed": 9}]},
    {"template": "Basic", "name": "Inner", "position": [3, 0],
     "overrides": [{"type": "Mover", "label": "changed", "partner": 3}]}]})");
  GameObject* level = w->Instantiate(*outer);
  GameObject* inner = level->transform().Find("Inner") ? &level->transform().Find("Inner")->gameObject() : nullptr;
  ASSERT_NE(inner, nullptr);
  auto* m = inner->GetComponent<Mover>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->label, "changed");
  // 4 comes from the template itself: Mover's default is 1 and Peer has 9, so neither can be
  // mistaken for it.
  EXPECT_FLOAT_EQ(m->speed, 4) << "fields the override leaves alone keep the template's values";
  ASSERT_TRUE(m->partner);
  EXPECT_EQ(m->partner->name(), "Peer");
  EXPECT_EQ(inner->transform().localPosition(), engine::Vector3(3, 0, 0));
  EXPECT_NE(inner->transform().Find("Tip"), nullptr) << "the template's own children come along";
  engine::Resources::SetRoot({});
}

}  // namespace
