// Boss fights in the real game scene: the walk into the arena, the walls, the entrance, the
// fight's end with its bonus, repeated death reports, a last boss's win, a kind the boss table
// lacks, a character lost on the way in, the revive offer opened on the way in or during the
// entrance, and the walls used again or made anew.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bosses/boss1_controller.h"
#include "bosses/create_boss.h"
#include "bosses/load_data_boss.h"
#include "data/data_manager.h"
#include "data/level_data.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "gameplay/follow_camera.h"
#include "gameplay/manager.h"
#include "gameplay/manager_ui.h"
#include "gameplay/scene_managers.h"
#include "level_objects/create_star_bonus.h"
#include "level_objects/item_special_check_collider.h"
#include "player/player_controller.h"
#include "popups/popup_revive.h"
#include "support/game_scene.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::HeadlessWorld;
using testing_support::TempDataDir;

// Plays boss fights through the loaded main scene in fixed steps of a sixtieth of a second and
// checks the run's phase, energy, walls and trace lines. Open comes first in a test: it writes the
// levels to a temporary file, loads the scene and fills the manager, arena and data pointers,
// which are null until then. The tests then wait with ReachPhase or StepUntil and deal damage
// straight through OnBossCollision, with no weapon in flight. Trace lines collected since before
// the scene loaded are tallied by Count.
JsLevelData Level(std::string name, TypeBoss boss = TypeBoss::Normal, int bonus = 0) {
  JsLevelData level = testing_support::FlatLevel(std::move(name));
  level.typeBoss = boss;
  level.scoreBonus = bonus;
  return level;
}

class BossFight : public ::testing::Test {
 protected:
  void Open(std::vector<JsLevelData> levels) {
    testing_support::ResetForGameScene();
    JsAllDataLevel all;
    all.data = std::move(levels);
    ASSERT_FALSE(testing_support::UseLevelFile(dir.path(), all).empty());
    // Set before the scene loads, so that events written while loading are counted too. The lambda
    // holds this fixture, which is why TearDown takes it off again.
    engine::Trace::SetObserver([this](const engine::Json& line) { trace.push_back(line); });
    SceneManagers::Initialize(w.world());
    w.LoadScene("MainGame");
    manager = w->FindObjectOfType<Manager>();
    ASSERT_NE(manager, nullptr);
    arena = manager->createBoss.Get();
    ASSERT_NE(arena, nullptr);
    data = DataManager::Instance();
  }
  // The observer, the level file override and the scene managers are global and would otherwise
  // reach into the next test.
  void TearDown() override {
    engine::Trace::SetObserver(nullptr);
    LevelDataFile::SetOverrideFile({});
    SceneManagers::ResetForTests();
  }
  // With an empty key only the event name has to match. With a key, a line that lacks it yields
  // null and so fails to match a value such as "closed".
  int Count(const std::string& event, const std::string& key = {}, const engine::Json& value = {}) const {
    return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const engine::Json& l) {
      return l["event"] == event && (key.empty() || l.value(key, engine::Json()) == value);
    }));
  }
  // Steps until `done` holds, at most `seconds`.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    // The condition is tested before each step, so one that already holds costs no time, and once
    // more at the end, so that the last step counts as well.
    for (float t = 0; t < seconds; t += w.dt()) {
      if (done()) return true;
      w.Step();
    }
    return done();
  }
  // The phase is looked at between steps, so one that is entered and left within a single step
  // goes unnoticed.
  bool ReachPhase(RunPhase phase, float seconds = 20) {
    return StepUntil([&] { return manager->phase() == phase; }, seconds);
  }
  // Null while the manager has no current boss. A test that hits a boss again after its death must
  // therefore keep the pointer from before the kill.
  LoadDataBoss* Boss() { return manager->currentBoss ? manager->currentBoss->GetComponent<LoadDataBoss>() : nullptr; }
  // Asked for afresh at each use, because a death can put another character in the manager's
  // place.
  PlayerController* Player() { return manager->currentPlayer.Get(); }

  // Declared before the world and so destroyed after it: the level file's directory outlasts the
  // scene.
  TempDataDir dir;
  HeadlessWorld w{1.0f / 60.0f};
  std::vector<engine::Json> trace;
  Manager* manager = nullptr;
  CreateBoss* arena = nullptr;
  DataManager* data = nullptr;
};

TEST_F(BossFight, ABossLevelClosesTheArenaAndTheFightRunsItsCourse) {
  // The bonuses differ, 20 on the boss's level and 7 on the next, so the energy gained tells which
  // level paid.
  Open({Level("arena", TypeBoss::Boss1_Low, 20), Level("after", TypeBoss::Normal, 7), Level("more")});
  ASSERT_TRUE(ReachPhase(RunPhase::WalkingToArena));
  EXPECT_FALSE(manager->followCamera->canCheckMove) << "the camera waits for the fight";
  const float middle = manager->followCamera->transform().position().x;
  ASSERT_TRUE(ReachPhase(RunPhase::BossEntrance, 5));
  EXPECT_EQ(Count("boss_show", "kind", "Boss1_Low"), 1);
  EXPECT_EQ(Count("boss_show", "level", 0), 1);
  EXPECT_GT(Player()->transform().position().x, middle) << "the character stops past the middle of the screen";
  ASSERT_TRUE(arena->left && arena->right);
  const float camX = middle;  // where the camera rests: the boss's entrance is shaking it now
  const engine::Camera* camera = engine::Camera::main();
  // Half the view's width in world units, from the camera's centre to the screen's left edge. Both
  // terms are read from the same camera at the same moment, so the shake cancels out.
  const float halfWidth = camera->transform().position().x - camera->ScreenToWorldPoint({0, 360, 0}).x;
  // Gives the walls time to come all the way in. With a half width of 5 around 0, they should then
  // stand at -4.5 and 4.5.
  w.StepSeconds(3.1f);
  EXPECT_NEAR(arena->left->transform().position().x, camX - halfWidth + 0.5f, 0.05f) << "half a unit in";
  EXPECT_NEAR(arena->right->transform().position().x, camX + halfWidth - 0.5f, 0.05f);
  EXPECT_EQ(Count("arena", "state", "closed"), 1);
  ASSERT_TRUE(ReachPhase(RunPhase::BossFight, 8)) << "the intro ends";
  ASSERT_NE(Boss(), nullptr);
  EXPECT_TRUE(Player()->CanMove());
  EXPECT_TRUE(ManagerUI::Instance()->healthBoss->gameObject().activeSelf());
  int items = 0;
  for (auto* item : w->FindObjectsOfType<ItemSpecialCheckCollider>())
    items += item->typeSpecialItem == TypeSpecialItem::Attack_Boss;
  EXPECT_EQ(items, 1) << "the first attack item";

  // Read just before the kill, so the difference afterwards is the bonus and nothing collected on
  // the way.
  const int energy = data->Energy();
  LoadDataBoss* boss = Boss();
  // Far more than the boss's health. The phase, the energy and the analytics line are checked
  // before any further step, so they must change within this call.
  boss->OnBossCollision(10000);
  EXPECT_EQ(manager->phase(), RunPhase::AfterBoss);
  EXPECT_EQ(data->Energy(), energy + 7) << "the bonus of the level after the boss's";
  EXPECT_EQ(Count("analytics", "name", "Kill_Boss_Boss1_Low"), 1);
  EXPECT_FALSE(ManagerUI::Instance()->healthBoss->gameObject().activeSelf());
  w.StepSeconds(0.2f);
  // The wall is part of the way out here. The second report starts a slide from this spot rather
  // than from the closed position: a wall at -4.7 ends at -5.7.
  const float leftAtSecond = arena->left->transform().position().x;
  boss->OnBossCollision(10);  // a further hit on the dying boss
  EXPECT_EQ(Count("arena", "state", "open"), 2) << "the arena opens again";
  EXPECT_EQ(data->Energy(), energy + 7) << "the run controller ignores it: no current boss";
  // No key is given, so this counts analytics lines of any name: the second report adds none.
  EXPECT_EQ(Count("analytics"), 1);
  w.StepSeconds(1.2f);
  EXPECT_NEAR(arena->left->transform().position().x, leftAtSecond - 1.0f, 1e-3f)
      << "each report slides the walls out another unit";
  EXPECT_FALSE(arena->left->activeSelf());
  EXPECT_FALSE(arena->right->activeSelf());
  ASSERT_TRUE(ReachPhase(RunPhase::Running, 4));
  EXPECT_TRUE(manager->followCamera->canCheckMove);
  EXPECT_TRUE(Player()->CanMove());
  EXPECT_FALSE(manager->isGameOver());
}

TEST_F(BossFight, AnAttackItemWithoutABossDoesNothing) {
  Open({Level("a"), Level("b")});
  w.StepSeconds(0.5f);
  manager->OnPlayerEatSpecialItem({}, TypeSpecialItem::Attack_Boss);
  w.Step();
  EXPECT_EQ(Count("weapon_throw"), 0);
  EXPECT_EQ(Count("attack_item"), 0);
  EXPECT_FALSE(data->CheckSpecialItemIsUnlock(TypeSpecialItem::Attack_Boss));
  // The observer has listened since before the scene loaded, so this covers the start of the run
  // as well as the item.
  EXPECT_EQ(Count("save_write"), 0);
}

TEST_F(BossFight, ALastBossWinsTheRunAndDeathsAfterItAreIgnored) {
  Open({Level("end", TypeBoss::Boss2_High, 10)});
  ASSERT_TRUE(ReachPhase(RunPhase::BossFight, 25));
  // With one level the counter stays on it: the bonus is the boss level's own.
  const int energy = data->Energy();
  Boss()->OnBossCollision(10000);
  EXPECT_EQ(data->Energy(), energy + 10);
  // The flag goes up at the kill, while the game_over event follows only after the stars have
  // flown.
  EXPECT_TRUE(manager->isGameOver()) << "from the kill on, deaths do not count";
  const int lives = data->LivePlayer();
  Player()->PlayerDie(false);
  EXPECT_EQ(data->LivePlayer(), lives);
  // The two waits bracket the moment of the win: 0.4 s after the stars nothing has been reported,
  // and at 0.6 s it has, which fits a delay of half a second.
  w.StepSeconds(CreateStarBonus::EffectDuration(10) + 0.4f);
  EXPECT_EQ(Count("game_over"), 0);
  w.StepSeconds(0.2f);
  EXPECT_EQ(Count("game_over", "winner", true), 1) << "the stars' flight and half a second later";
  EXPECT_TRUE(manager->isWinner());
}

TEST_F(BossFight, AKindTheBossTableLacksOpensTheArenaAndTheRunGoesOn) {
  Open({Level("arena", TypeBoss::Boss1_Normal, 5), Level("after")});
  // A table whose one entry is another kind, so that looking up Boss1_Normal finds nothing.
  auto table = std::make_shared<DataBossAsset>();
  DataBoss other;
  other.name = "Someone else";
  other.typeBoss = TypeBoss::Boss2_Low;
  other.health = 10;
  table->listDataBoss.push_back(other);
  // Swapped in after Open, which finds the arena, and before the entrance, when the boss is looked
  // up.
  arena->dataTemplatesBoss = engine::Asset<DataBossAsset>("test table", table);
  engine::Debug::Capture log;
  ASSERT_TRUE(ReachPhase(RunPhase::BossEntrance));
  // The run passes from the entrance to Running with no boss made.
  ASSERT_TRUE(ReachPhase(RunPhase::Running, 5)) << "no fight: the run goes on";
  EXPECT_EQ(w->FindObjectOfType<Boss1Controller>(), nullptr);
  EXPECT_TRUE(log.ContainsError("No boss fight for Boss1_Normal")) << "and says why";
  EXPECT_TRUE(manager->followCamera->canCheckMove);
  w.StepSeconds(1.1f);
  EXPECT_FALSE(arena->left->activeSelf()) << "the walls open again";
}

TEST_F(BossFight, ACharacterLostOnTheWayInLeavesTheWalkToTheNextOne) {
  Open({Level("arena", TypeBoss::Boss1_Low, 5), Level("after")});
  ASSERT_TRUE(ReachPhase(RunPhase::WalkingToArena));
  PlayerController* first = Player();
  first->PlayerDie(true);
  // The replacement is there without a step in between. The old pointer is only compared, not
  // followed, after the death.
  ASSERT_NE(Player(), first);
  ASSERT_TRUE(ReachPhase(RunPhase::BossEntrance, 10)) << "the new character walks in as well";
}

// The step onto the boss level ends while the revive offer is open: the revived character walks
// into the fight, and the boss falls with its bonus, as if nothing had come between.
TEST_F(BossFight, TheLastLifeLostOnTheStepOntoABossLevelStillMeetsTheBossAfterARevive) {
  Open({Level("arena", TypeBoss::Boss1_Low, 20), Level("after", TypeBoss::Normal, 7), Level("more")});
  // With one life left, the next death brings the revive offer instead of a new character.
  data->SetLivePlayer(1);
  // The death has to fall while the camera is still moving onto the boss level.
  ASSERT_TRUE(StepUntil([&] { return manager->followCamera->isMove; }, 10));
  Player()->PlayerDie(false);
  ASSERT_EQ(manager->phase(), RunPhase::ReviveOffer);
  // The offer does not hold the camera: its step runs to the end meanwhile.
  ASSERT_TRUE(StepUntil([&] { return !manager->followCamera->isMove; }, 3));
  EXPECT_EQ(Count("camera_step_done"), 1) << "the step ended behind the offer";
  EXPECT_FALSE(manager->followCamera->canCheckMove) << "the camera waits for the fight";
  auto* offer = w->FindObjectOfType<PopupRevive>();
  ASSERT_NE(offer, nullptr);
  offer->OnReward({"life", 2});
  // The revived run must not fall back to Running, or the character would pass the arena without a
  // fight.
  ASSERT_TRUE(ReachPhase(RunPhase::WalkingToArena, 3)) << "the revive goes on into the arena";
  ASSERT_TRUE(ReachPhase(RunPhase::BossEntrance, 10));
  EXPECT_EQ(Count("boss_show", "level", 0), 1);
  ASSERT_TRUE(ReachPhase(RunPhase::BossFight, 10));
  const int energy = data->Energy();
  Boss()->OnBossCollision(10000);
  EXPECT_EQ(Count("boss_dead", "kind", "Boss1_Low"), 1);
  EXPECT_EQ(data->Energy(), energy + 7) << "the bonus of the level after the boss's";
  ASSERT_TRUE(ReachPhase(RunPhase::Running, 4));
  EXPECT_TRUE(manager->followCamera->canCheckMove);
}

// The last life goes while the boss comes in: its entrance ends behind the offer, and it waits,
// attacking nothing, until a paid revive goes on with the fight.
TEST_F(BossFight, AnEntranceEndingBehindTheReviveOfferWaitsForTheRevive) {
  Open({Level("arena", TypeBoss::Boss1_Low, 20), Level("after")});
  ASSERT_TRUE(ReachPhase(RunPhase::BossEntrance));
  // Lowered only now, so that the next death is the last one and falls within the entrance.
  data->SetLivePlayer(1);
  Player()->PlayerDie(false);
  ASSERT_EQ(manager->phase(), RunPhase::ReviveOffer);
  w.Step();  // the offer's countdown starts in its first frame
  auto* offer = w->FindObjectOfType<PopupRevive>();
  ASSERT_NE(offer, nullptr);
  offer->timeCountDown->StopTimeCount();  // the offer stays open as long as the test needs
  // The phase stays at ReviveOffer, so the end of the entrance shows only in the manager gaining a
  // current boss.
  ASSERT_TRUE(StepUntil([&] { return bool(manager->currentBoss); }, 10)) << "the entrance ends";
  EXPECT_EQ(manager->phase(), RunPhase::ReviveOffer);
  const float bossX = manager->currentBoss->transform().position().x;
  // Longer than the 6 seconds within which the resumed boss must attack below, so the silence
  // comes from the pause and not from a long wait between attacks.
  w.StepSeconds(8);
  EXPECT_EQ(Count("boss_attack"), 0) << "behind the offer";
  EXPECT_EQ(manager->currentBoss->transform().position().x, bossX) << "nor moves";
  offer->OnReward({"life", 2});
  ASSERT_TRUE(ReachPhase(RunPhase::BossFight, 3));
  int items = 0;
  for (auto* item : w->FindObjectsOfType<ItemSpecialCheckCollider>())
    items += item->typeSpecialItem == TypeSpecialItem::Attack_Boss;
  // Exactly one: the revive must neither lose the item nor bring a second.
  EXPECT_EQ(items, 1) << "the first attack item";
  ASSERT_TRUE(StepUntil([&] { return Count("boss_attack") > 0; }, 6)) << "the fight goes on";
}

TEST_F(BossFight, WallsStandAgainWhileTheirLevelLastsAndAreMadeAnewAfterIt) {
  Open({Level("a"), Level("b")});
  // Bare objects serve as level parents, so that a level's end can be played by destroying one of
  // them.
  GameObject* first = w->CreateGameObject("level one");
  GameObject* second = w->CreateGameObject("level two");
  arena->CreateWall(first->transform());
  GameObject* left = arena->left.Get();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->transform().parent(), &first->transform());
  // The walls still exist, so this call neither replaces them nor moves them under the new parent.
  arena->CreateWall(second->transform());
  EXPECT_EQ(arena->left.Get(), left) << "a wall that still exists is used as it is";
  EXPECT_EQ(left->transform().parent(), &first->transform());
  w->Destroy(first);
  // The destruction is carried through in a step. After it the arena's reference reads as empty,
  // which lets the next CreateWall build new walls, and the raw pointer kept above must not be
  // used.
  w.Step();
  EXPECT_FALSE(arena->left) << "gone with its level";
  arena->CreateWall(second->transform());
  ASSERT_TRUE(arena->left);
  EXPECT_EQ(arena->left->transform().parent(), &second->transform());
}

}  // namespace
}  // namespace quillbox
