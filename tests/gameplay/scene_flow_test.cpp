// Scene switching and the single-instance base.

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/core/template_asset.h"
#include "gameplay/scene_managers.h"
#include "gameplay/single_instance_component.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using testing_support::HeadlessWorld;

// Checks the base for components that exist once, the switch between the menu and the run, and the
// names and numbers of the enums. The instance of a component type is static and outlives a world,
// so these tests clear it around their use. The scene tests load two tiny scenes from text and
// step a world of 0.02 s frames through the delay that SwitchScene puts before a load.
class OnlyOne : public SingleInstanceComponent<OnlyOne> {
  QB_COMPONENT(OnlyOne, SingleInstanceComponent<OnlyOne>)
};

// Has a type of its own and is not added to any object here, so looking for its instance must
// fail.
class NobodyHasMe : public SingleInstanceComponent<NobodyHasMe> {
  QB_COMPONENT(NobodyHasMe, SingleInstanceComponent<NobodyHasMe>)
};

TEST(SingleInstance, TheFirstFoundStaysAndASecondLosesOnlyItsComponent) {
  HeadlessWorld w;
  // Drops an instance that an earlier test may have left behind.
  OnlyOne::SetInstance(nullptr);
  engine::GameObject* first = w->CreateGameObject("first");
  auto* a = first->AddComponent<OnlyOne>();
  engine::GameObject* second = w->CreateGameObject("second");
  auto* b = second->AddComponent<OnlyOne>();
  // Taken before the frame that removes the component, so that the removal can be seen without
  // touching a dead pointer.
  engine::Ref<OnlyOne> refB(b);
  EXPECT_EQ(OnlyOne::Instance(), a);
  w.Step();
  EXPECT_FALSE(refB) << "the second copy's component is removed";
  EXPECT_TRUE(engine::Ref<engine::GameObject>(second)) << "its object remains";
  EXPECT_EQ(OnlyOne::Instance(), a);
  OnlyOne::SetInstance(nullptr);
}

TEST(SingleInstance, NoneAnywhereLogsIsNothing) {
  HeadlessWorld w;
  // Has to exist before the lookup, or the error would be logged unseen.
  engine::Debug::Capture capture;
  EXPECT_EQ(NobodyHasMe::Instance(), nullptr);
  EXPECT_TRUE(capture.ContainsError("NobodyHasMeis nothing"));
}

TEST(SingleInstance, ADestroyedInstanceIsReplacedByTheNextFound) {
  HeadlessWorld w;
  OnlyOne::SetInstance(nullptr);
  engine::GameObject* first = w->CreateGameObject("first");
  first->AddComponent<OnlyOne>();
  // Removes the object without waiting for a frame, so the next component is not treated as a
  // second copy.
  w->DestroyImmediate(first);
  auto* next = w->CreateGameObject("next")->AddComponent<OnlyOne>();
  EXPECT_EQ(OnlyOne::Instance(), next);
  OnlyOne::SetInstance(nullptr);
}

class SceneFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the static scene names before the new world is made, so each test begins with both at
    // None.
    SceneManagers::ResetForTests();
    w = std::make_unique<HeadlessWorld>(0.02f);
    start = engine::TemplateAsset::FromText(R"({"name": "Start", "objects": [{"name": "menu"}]})", "Start");
    game = engine::TemplateAsset::FromText(R"({"name": "MainGame", "objects": [{"name": "run"}]})", "MainGame");
    (*w)->sceneSource = [this](const std::string& n) {
      // A name other than these two gives null, so no real scene file is needed.
      return n == "Start" ? start : n == "MainGame" ? game : nullptr;
    };
    SceneManagers::Initialize(w->world());
    (*w)->LoadSceneAsync("Start");
    w->Step();
  }
  void TearDown() override {
    // The world goes first, while the scenes it draws on and this fixture, held by its
    // sceneSource, still exist.
    w.reset();
    SceneManagers::ResetForTests();
  }
  std::unique_ptr<HeadlessWorld> w;
  std::shared_ptr<engine::TemplateAsset> start, game;
};

TEST_F(SceneFlow, PlayThenMenuRecordsBothScenes) {
  EXPECT_EQ(SceneManagers::oldNameScene, TypeNameScene::None);
  EXPECT_EQ(SceneManagers::currentNameScene, TypeNameScene::None) << "the first scene is not recorded";
  SceneManagers::SwitchScene(TypeNameScene::MainGame);
  // Recorded in the call itself, before the load has begun.
  EXPECT_EQ(SceneManagers::currentNameScene, TypeNameScene::MainGame);
  w->StepSeconds(0.1f);
  EXPECT_EQ(SceneManagers::GetNameSceneActive(), "Start") << "0.2 s pass before the load starts";
  // Brings the total to 0.3 s, past the delay and with a few frames left for the load.
  w->StepSeconds(0.2f);
  EXPECT_EQ(SceneManagers::GetNameSceneActive(), "MainGame");
  EXPECT_NE((*w)->Find("run"), nullptr);
  EXPECT_NE((*w)->Find("SceneManagers"), nullptr) << "the switcher is kept across loads";
  SceneManagers::SwitchScene(TypeNameScene::Start);
  w->StepSeconds(0.4f);
  EXPECT_EQ(SceneManagers::oldNameScene, TypeNameScene::MainGame);
  EXPECT_EQ(SceneManagers::currentNameScene, TypeNameScene::Start);
  EXPECT_EQ(SceneManagers::GetNameSceneActive(), "Start");
  w->Step(2);
  EXPECT_EQ(SceneManagers::Instance()->async, nullptr) << "a finished load is let go";
}

TEST_F(SceneFlow, ASwitchWhileTimeIsStoppedWaitsForTimeToRun) {
  engine::Time::SetTimeScale(0);
  SceneManagers::SwitchScene(TypeNameScene::MainGame);
  // Ten times the delay, yet none of it counts, because the wait runs on scaled time.
  w->StepSeconds(2.0f);
  EXPECT_EQ(SceneManagers::GetNameSceneActive(), "Start");
  EXPECT_FALSE((*w)->HasPendingSceneLoad());
  // The scale is shared by the whole process, so putting it back also matters to later tests.
  engine::Time::SetTimeScale(1);
  w->StepSeconds(0.3f);
  EXPECT_EQ(SceneManagers::GetNameSceneActive(), "MainGame");
}

TEST(Vocabulary, LastBossesAreTheHighOnes) {
  for (TypeBoss b : AllValues<TypeBoss>())
    EXPECT_EQ(IsLastBoss(b), b == TypeBoss::Boss1_High || b == TypeBoss::Boss2_High) << ToName(b);
  // A bare number cast to the enum gives false too.
  EXPECT_FALSE(IsLastBoss(static_cast<TypeBoss>(42)));
}

TEST(Vocabulary, NamesAndNumbersAreTheStoredOnes) {
  // The numbers do not follow the order of the bosses: Boss3_Normal comes before Boss2_High.
  // Sorting the enum would change the values.
  EXPECT_EQ(static_cast<int>(TypeBoss::Boss3_Normal), 5);
  EXPECT_EQ(static_cast<int>(TypeBoss::Boss2_High), 6);
  EXPECT_EQ(ToName(TypeItem::Rope_Hammer), "Rope_Hammer");
  EXPECT_EQ(ToName(TypeSpecialItem::Throught), "Throught");
  EXPECT_EQ(ToName(TypeNameScene::MainGame), "MainGame");
  EXPECT_EQ(FromName<TypeItem>("Special_Item"), TypeItem::Special_Item);
  EXPECT_FALSE(FromName<TypeItem>("star").has_value()) << "names match exactly";
  EXPECT_FALSE(IsDefined(static_cast<TypeWapons>(2)));
  // Adding or removing a special item changes this count, so the test has to change with the enum.
  EXPECT_EQ(AllValues<TypeSpecialItem>().size(), 11u);
}

}  // namespace
}  // namespace quillbox
