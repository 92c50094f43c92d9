// A run on the real game scene and templates: respawns, the end of the run, camera steps, level
// streaming, stars appearing one after another and the special items chosen for a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/game_version.h"
#include "data/level_data.h"
#include "data/save_game_file.h"
#include "engine/base/files.h"
#include "engine/core/time.h"
#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "gameplay/create_level.h"
#include "gameplay/follow_camera.h"
#include "gameplay/manager.h"
#include "gameplay/manager_ui.h"
#include "gameplay/scene_managers.h"
#include "player/item_support_through.h"
#include "player/player_controller.h"
#include "support/game_scene.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::HeadlessWorld;
using testing_support::TempDataDir;

// Plays whole runs in a headless world at 60 frames a second and checks lives, score, camera
// steps, level building and saving. A test calls Open first, which writes the level file and an
// optional save before the scene loads, because the run reads both as it starts. It then moves or
// kills the character, or asks CreateLevel for levels itself, and steps frames to see what each
// one does. Trace lines gathered since Open let a test count events that leave no other mark.
// TearDown takes back the process-wide hooks, so that the next test starts without them.
JsItemData At(TypeItem type, float x, float y, TypeSpecialItem special = TypeSpecialItem::None) {
  JsItemData item;
  item.type = type;
  item.typeSpecialItem = special;
  item.localPosition = {x, y, 0};
  return item;
}

// A level of flat ground plus whatever the test adds.
JsLevelData Flat(std::string name, std::vector<JsItemData> extra = {}) {
  // Extras go after the 17 ground pieces of the flat level. The tests lean on both the count and
  // the order: 150 extra stars make 167 pieces, and plain extras are built after the ground.
  JsLevelData level = testing_support::FlatLevel(std::move(name));
  for (auto& e : extra) level.listItem.push_back(e);
  return level;
}

// Holds one opened run. The raw pointers are filled by Open and point at objects the scene owns,
// so they are good only while that scene stays loaded.
class Run : public ::testing::Test {
 protected:
  // Writes the level file and (optionally) a save, then opens the game scene as a run.
  void Open(std::vector<JsLevelData> levels, const std::function<void(SaveGameData&)>& save = nullptr) {
    // Comes before anything is written, so that the reset cannot undo the level file set up below.
    testing_support::ResetForGameScene();
    JsAllDataLevel all;
    all.data = std::move(levels);
    levelFile = testing_support::UseLevelFile(dir.path(), all);
    // ASSERT macros need a function that returns void, so Open hands its results over through the
    // fields.
    ASSERT_FALSE(levelFile.empty());
    if (save) {
      SaveGameData record{std::string(kGameVersion)};
      save(record);
      // Written before the scene loads, so that unlocked and chosen special items already count
      // when the first level is set up.
      ASSERT_TRUE(SaveGameFile::Write(dir.path(), record));
    }
    // Set before the scene loads, so that events of the loading are recorded too. The lambda holds
    // this fixture and must be removed before the fixture goes.
    engine::Trace::SetObserver([this](const engine::Json& line) { trace.push_back(line); });
    SceneManagers::Initialize(w.world());
    w.LoadScene("MainGame");
    manager = w->FindObjectOfType<Manager>();
    ASSERT_NE(manager, nullptr);
    data = DataManager::Instance();
    ASSERT_NE(data, nullptr);
    createLevel = manager->createLevel.Get();
    camera = manager->followCamera.Get();
  }
  void TearDown() override {
    // The observer writes into trace, which is destroyed before the world is, so it has to be gone
    // by the end of TearDown.
    engine::Trace::SetObserver(nullptr);
    LevelDataFile::SetOverrideFile({});
    SceneManagers::ResetForTests();
  }
  // Looks the character up anew on each call, because a death with lives left replaces it. A
  // pointer kept from before the death is the old character.
  PlayerController* Player() { return manager->currentPlayer.Get(); }
  // Counts from Open onwards, not from the last call. To show that something adds no event, take
  // the count before and compare.
  int Count(const std::string& event) {
    return static_cast<int>(
        std::count_if(trace.begin(), trace.end(), [&](const engine::Json& l) { return l["event"] == event; }));
  }
  // Looks at direct children only and matches by object name, which for a built piece is the name
  // of its type. Hidden pieces are included, so callers that care about visibility check
  // activeSelf themselves.
  std::vector<GameObject*> ChildrenOfType(GameObject& root, TypeItem type) {
    std::vector<GameObject*> out;
    for (engine::Transform* c : root.transform().children())
      if (c->gameObject().name() == ToName(type)) out.push_back(&c->gameObject());
    return out;
  }

  // Declared before the world, so it is destroyed after it: the folder outlives everything in the
  // run that may use it.
  TempDataDir dir;
  // A fixed frame of 1/60 s makes frame counts and seconds interchangeable: StepSeconds(0.5f) is
  // about 30 frames.
  HeadlessWorld w{1.0f / 60.0f};
  std::string levelFile;
  std::vector<engine::Json> trace;
  Manager* manager = nullptr;
  DataManager* data = nullptr;
  CreateLevel* createLevel = nullptr;
  FollowCamera* camera = nullptr;
};

TEST_F(Run, TheFirstTwoDeathsRespawnLeftOfTheScreenAndTheThirdEndsTheRun) {
  Open({Flat("a"), Flat("b")});
  // The run without its end-of-run popups: no revive offer, and a replay after a pause.
  manager->templatePopupRevive = {};
  manager->templatePopupGameOver = {};
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(data->LivePlayer(), 3);
  w.StepSeconds(1.0f);  // lands on the start ground
  // Screen x 0 is the left edge. It is read once, since no camera step happens between these
  // deaths.
  const float screenLeft = engine::Camera::main()->ScreenToWorldPoint({0, 0, 0}).x;
  for (int death = 1; death <= 2; ++death) {
    PlayerController* dying = Player();
    // Gives the dying character a known height, so that the height of its replacement can be
    // checked against it.
    dying->transform().SetPosition({dying->transform().position().x, -1.25f, 0});
    dying->PlayerDie(false);
    EXPECT_EQ(data->LivePlayer(), 3 - death);
    // No frame is stepped after PlayerDie, so the replacement must have been made inside that
    // call.
    PlayerController* next = Player();
    ASSERT_NE(next, dying) << "death " << death << " creates a new character at once";
    EXPECT_NEAR(next->transform().position().x, screenLeft - 3.0f, 1e-3f);
    EXPECT_NEAR(next->transform().position().y, -1.25f, 1e-3f) << "at the height the old one died";
    EXPECT_TRUE(next->CanMove());
    w.StepSeconds(0.5f);
  }
  EXPECT_EQ(manager->phase(), RunPhase::Running);
  EXPECT_EQ(Count("phase"), 0) << "respawns do not leave Running";
  Player()->PlayerDie(false);
  EXPECT_EQ(data->LivePlayer(), 0);
  EXPECT_TRUE(manager->isGameOver()) << "the third death hands over to the end of the run";
  EXPECT_EQ(manager->phase(), RunPhase::GameOver);
  EXPECT_EQ(Count("game_over"), 1);
  // A baseline for the repeated reports below: neither a late death nor a second ShowPopupGameOver
  // may write the save again.
  const int saves = Count("save_write");
  Player()->PlayerDie(false);  // a report after game over changes nothing
  EXPECT_EQ(data->LivePlayer(), 0);
  manager->ShowPopupGameOver(true);  // nor does a second end of the run
  EXPECT_EQ(Count("game_over"), 1);
  EXPECT_EQ(Count("save_write"), saves);
  std::vector<engine::Json> phases;
  std::copy_if(trace.begin(), trace.end(), std::back_inserter(phases),
               [](const engine::Json& l) { return l["event"] == "phase"; });
  ASSERT_EQ(phases.size(), 1u);
  EXPECT_EQ(phases[0]["phase"], "GameOver");
  // The run replays once, not once per end.
  int loads = 0;
  // Subscribed after Open, so the first load of the scene is not counted and only the replay is.
  engine::Subscription counting = w->sceneActivated.Subscribe([&loads](const std::string&) { ++loads; });
  // The extra second leaves time for the load itself, and for a second replay to show up if one
  // had been queued.
  w.StepSeconds(Manager::kReplayDelayWithoutPopup + 1.0f);
  EXPECT_EQ(loads, 1);
}

TEST_F(Run, ACharacterThatFellOutEntersAtHeightZero) {
  Open({Flat("a")});
  w.StepSeconds(0.5f);
  // Far below the ground. Where a death on screen hands its height to the next character, this one
  // must not, or the newcomer would start at -21 too.
  Player()->transform().SetPosition({0, -21, 0});
  w.Step(2);
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(data->LivePlayer(), 2);
  // The tolerance allows for the little the new character may have fallen since it entered.
  EXPECT_NEAR(Player()->transform().position().y, 0.0f, 0.2f);
}

// However many pieces a level has, it is whole once the camera starts moving to it.
TEST_F(Run, TheLevelComingIntoViewIsWholeWhenTheCameraStarts) {
  std::vector<JsItemData> stars;
  // Spreads the stars from x -7.0 to 7.9, inside the 16.9 units that one level spans.
  for (int i = 0; i < 150; ++i) stars.push_back(At(TypeItem::Star, -7.0f + 0.1f * static_cast<float>(i), 2));
  Open({Flat("many", stars), Flat("b")});
  w.Step(10);
  ASSERT_TRUE(createLevel->IsBuilding()) << "a level of 167 pieces takes longer than ten frames";
  // Eight units right of the camera is far enough to set off a camera step, which saves the test
  // from waiting for the character to run there.
  Player()->transform().SetPosition({camera->transform().position().x + 8.0f, -2.5f, 0});
  w.Step(2);
  ASSERT_TRUE(camera->isMove);
  // Two frames at the usual pace could not make the many pieces still missing, so the start of the
  // step has to finish the build at once.
  EXPECT_FALSE(createLevel->IsBuilding());
  EXPECT_EQ(ChildrenOfType(*createLevel->CurrentLevelObject(), TypeItem::Star).size(), 150u);
}

TEST_F(Run, EachCameraStepScoresAtItsStartAndCountsALevelAtItsEnd) {
  Open({Flat("a"), Flat("b")});
  w.StepSeconds(0.5f);
  for (int step = 1; step <= 3; ++step) {
    const int scoreBefore = data->Score();
    PlayerController* p = Player();
    p->transform().SetPosition({camera->transform().position().x + 8.0f, -2.5f, 0});
    w.Step(2);
    EXPECT_TRUE(camera->isMove);
    EXPECT_EQ(data->Score(), scoreBefore + 1) << "step " << step;
    // Longer than a camera step takes, so the camera is at rest again and the level has been
    // counted.
    w.StepSeconds(1.1f);
    EXPECT_FALSE(camera->isMove);
    // Each step moves the camera by one level width of 16.9, so the third ends at 50.7. A step
    // that stopped short would add up over the loop.
    EXPECT_NEAR(camera->transform().position().x, 16.9f * static_cast<float>(step), 1e-3f);
    // Levels count from 0 and there are two, so the value goes to 1 after the first step and stays
    // there.
    EXPECT_EQ(data->CurrentLevel(), std::min(step, 1)) << "held at the last level";
  }
  EXPECT_EQ(Count("camera_step_start"), 3);
  EXPECT_EQ(Count("camera_step_done"), 3);
}

TEST_F(Run, OnlyThreeLevelsLiveAndTheOldestGoesFirst) {
  Open({Flat("a"), Flat("b"), Flat("c")});
  ASSERT_EQ(createLevel->ListCurrentLevel.size(), 1u);
  engine::Ref<GameObject> first = createLevel->ListCurrentLevel.front();
  // One level is already live, so the builds give 2, then 3, and from then on each new level
  // pushes out the oldest.
  const size_t expected[] = {2, 3, 3, 3};
  for (size_t build = 0; build < 4; ++build) {
    // Places the roots at x 33.8, 50.7, 67.6 and 84.5. The height of 5 is passed on purpose, to
    // show that it is ignored.
    createLevel->CreateNextLevel({16.9f * static_cast<float>(build + 2), 5, 0});
    w.Step();
    EXPECT_EQ(createLevel->ListCurrentLevel.size(), expected[build]) << "after build " << build + 2;
    EXPECT_EQ(createLevel->CurrentLevelObject()->transform().position().y, 0.0f) << "roots stand at height 0";
  }
  // The Ref turns false once its object is destroyed. The fourth level takes the first off the
  // list, and the fifth build clears whatever was left of it, so the check stands after the loop.
  EXPECT_FALSE(first) << "the fourth build removed the first level";
}

// The oldest level goes a piece a frame, its root last, and then the new level is made, each
// piece hidden in one frame and woken in the next (moving pieces, which come first, are the
// next test's). What was put under the oldest root from elsewhere (an arena's walls) goes with
// the frame that takes it off the list.
// A level with more pieces than frames before the camera's next step is spread over those
// frames: the step then finds it (nearly) whole, and no frame made a large part of it.
TEST_F(Run, ADenseLevelIsSpreadOverTheRunToTheNextCameraStep) {
  constexpr size_t kStars = 400;
  std::vector<JsItemData> stars;
  for (size_t i = 0; i < kStars; ++i) stars.push_back(At(TypeItem::Star, -7.0f + 0.035f * static_cast<float>(i), 2));
  Open({Flat("a"), Flat("many", stars), Flat("c")});
  w.Step(10);
  Player()->transform().SetPosition({camera->transform().position().x + 8.0f, -2.5f, 0});
  // Waits for the camera step to bring in the dense level, with a cap of 200 frames so that a
  // failure ends the loop.
  for (int i = 0;
       i < 200 && !(createLevel->CurrentLevelObject() && createLevel->CurrentLevelObject()->name() == "many"); ++i)
    w.Step();
  GameObject* many = createLevel->CurrentLevelObject();
  ASSERT_NE(many, nullptr);
  ASSERT_EQ(many->name(), "many");
  // The count has to start with the camera at rest, or the loop below would end at once on the
  // step already under way.
  ASSERT_FALSE(camera->isMove);
  size_t made = 0, mostInAFrame = 0, frames = 0, madeAtTheStep = 0;
  for (; frames < 1200; ++frames) {
    w.Step();
    const size_t now = ChildrenOfType(*many, TypeItem::Star).size();
    if (camera->isMove) {
      // Kept apart from mostInAFrame, because the start of a step makes all that is left in one
      // go.
      madeAtTheStep = now - made;
      made = now;
      break;
    }
    mostInAFrame = std::max(mostInAFrame, now - made);
    made = now;
  }
  ASSERT_TRUE(camera->isMove) << "the character ran to the next step";
  EXPECT_EQ(made, kStars);
  // At two frames a piece, 400 stars would need 800 frames. A shorter run with every star made
  // proves that pieces were grouped.
  EXPECT_LT(frames, 2 * kStars) << "too few frames to build it a piece every other frame";
  EXPECT_GT(mostInAFrame, 1u) << "paced: more than one piece in some frames";
  // One twentieth of 400 is 20 stars, the most that a single frame may make.
  EXPECT_LE(mostInAFrame, kStars / 20) << "no frame carries a large part of it";
  EXPECT_LE(madeAtTheStep, kStars / 20) << "the step found it nearly whole";
}

TEST_F(Run, TheOldestLevelIsTakenDownAndThenTheNewOneMadeOverTheNextFrames) {
  Open({Flat("a"), Flat("b"), Flat("c")});
  createLevel->CreateNextLevel({16.9f * 2, 0, 0});
  createLevel->CreateNextLevel({16.9f * 3, 0, 0});
  w.Step();
  ASSERT_EQ(createLevel->ListCurrentLevel.size(), 3u);
  GameObject* oldest = createLevel->ListCurrentLevel.front().Get();
  ASSERT_NE(oldest, nullptr);
  const engine::Ref<GameObject> root(oldest);
  std::vector<engine::Ref<GameObject>> pieces;
  for (engine::Transform* c : oldest->transform().children()) pieces.emplace_back(&c->gameObject());
  // All 17 are there after so few frames because the builds that followed completed this level.
  ASSERT_EQ(pieces.size(), 17u);
  // Added after the pieces were listed, so left() does not count it and it is checked by itself.
  const engine::Ref<GameObject> wall(w->CreateGameObject("Wall", &oldest->transform()));
  const engine::Ref<GameObject> eaten = pieces[1];
  eaten->SetActive(false);
  // Destroy takes effect during the next frame, so the take-down meets a piece that is already on
  // its way out.
  w->Destroy(eaten.Get());  // picked up before its level goes

  createLevel->CreateNextLevel({16.9f * 4, 0, 0});
  EXPECT_TRUE(createLevel->HasPendingWork());
  GameObject* newest = createLevel->CurrentLevelObject();
  auto left = [&] { return std::count_if(pieces.begin(), pieces.end(), [](const auto& p) { return bool(p); }); };
  w.Step();
  EXPECT_FALSE(wall) << "not kept for the pieces' frames";
  // Of 17 pieces the eaten one and the first one taken down are gone, which leaves 15.
  EXPECT_EQ(left(), 15) << "one piece a frame, the eaten one not counted";
  int frames = 1;
  // Starts at frame 1, as one frame has already passed. Fifteen more frames remove the remaining
  // pieces and one more the root, which makes 17.
  for (long before = left(); createLevel->IsTakingDown() && frames < 40; ++frames) {
    EXPECT_TRUE(root) << "the root goes last; frame " << frames;
    EXPECT_TRUE(newest->transform().children().empty()) << "frame " << frames;
    w.Step();
    const long now = left();
    // The last frame removes the root alone, so no piece may be missing from that one.
    EXPECT_EQ(before - now, before > 0 ? 1 : 0) << "frame " << frames;
    before = now;
  }
  EXPECT_EQ(frames, 17) << "16 pieces, then the root";
  EXPECT_FALSE(root);
  EXPECT_EQ(createLevel->ListCurrentLevel.size(), 3u);
  auto shown = [&] {
    const auto& made = newest->transform().children();
    return static_cast<size_t>(
        std::count_if(made.begin(), made.end(), [](engine::Transform* t) { return t->gameObject().activeSelf(); }));
  };
  for (int step = 0; createLevel->IsBuilding() && step < 60; ++step) {
    w.Step();
    const size_t made = newest->transform().children().size();
    // A piece takes two frames. Steps 0 and 1 see one child, hidden and then shown, steps 2 and 3
    // see two, and the 17th is shown at step 33.
    EXPECT_EQ(made, static_cast<size_t>(step / 2 + 1)) << "step " << step;
    EXPECT_EQ(shown(), step % 2 == 0 ? made - 1 : made) << "step " << step;
  }
  EXPECT_EQ(newest->transform().children().size(), 17u);
  EXPECT_EQ(shown(), 17u);
}

// Pieces that move on their own are made first and wake together, so that they keep time, even
// before the oldest level is taken down.
TEST_F(Run, MovingPiecesWakeTogetherBeforeTheRest) {
  // The star is listed ahead of the movers, so finding the movers first shows that their kind
  // decides the order and not their place in the list.
  const JsLevelData movers = Flat("movers", {At(TypeItem::Star, -6, -2), At(TypeItem::BarrierMove, -3, 0),
                                             At(TypeItem::Bird, 0, 3), At(TypeItem::Rope_Hammer, 4, 2)});
  // Four equal levels, so that whichever one is built next holds the same pieces.
  Open({movers, movers, movers, movers});
  createLevel->CreateNextLevel({16.9f * 2, 0, 0});
  createLevel->CreateNextLevel({16.9f * 3, 0, 0});
  // Clears the earlier builds, so that the frames counted below belong to the last level only.
  createLevel->FinishPendingWork();
  w.Step();
  createLevel->CreateNextLevel({16.9f * 4, 0, 0});  // the first level is now being taken down
  GameObject* root = createLevel->CurrentLevelObject();
  ASSERT_NE(root, nullptr);
  auto names = [&](bool shownOnly) {
    std::vector<std::string> out;
    for (engine::Transform* t : root->transform().children())
      if (!shownOnly || t->gameObject().activeSelf()) out.push_back(t->gameObject().name());
    return out;
  };
  w.Step(3);  // one a frame
  EXPECT_EQ(names(false), (std::vector<std::string>{"BarrierMove", "Bird", "Rope_Hammer"}));
  EXPECT_TRUE(names(true).empty());
  EXPECT_TRUE(createLevel->IsTakingDown()) << "the oldest waits for them";
  // The fourth frame makes no piece. It wakes the three together, where ordinary pieces wake one
  // by one.
  w.Step();
  EXPECT_EQ(names(true).size(), 3u) << "woken in one frame";
  createLevel->FinishBuilding();
  // 17 ground pieces, the three movers and the star.
  EXPECT_EQ(root->transform().children().size(), 21u);
}

// The next build does not wait for the take-down: what is left goes in its frame.
TEST_F(Run, NothingOfARetiredLevelOutlastsTheNextBuild) {
  Open({Flat("a"), Flat("b"), Flat("c")});
  createLevel->CreateNextLevel({16.9f * 2, 0, 0});
  createLevel->CreateNextLevel({16.9f * 3, 0, 0});
  w.Step();
  const engine::Ref<GameObject> first = createLevel->ListCurrentLevel.front();
  createLevel->CreateNextLevel({16.9f * 4, 0, 0});
  w.Step();
  // One frame took only one piece, so the root of the first level is still standing when the next
  // build begins.
  ASSERT_TRUE(first);
  const engine::Ref<GameObject> second = createLevel->ListCurrentLevel.front();
  // Clears the rest of the first level and takes the second off the list, which then goes at the
  // usual pace.
  createLevel->CreateNextLevel({16.9f * 5, 0, 0});
  w.Step();
  EXPECT_FALSE(first);
  EXPECT_TRUE(second) << "the one taken off now is under way";
  EXPECT_TRUE(createLevel->HasPendingWork());
  createLevel->FinishPendingWork();
  w.Step();
  EXPECT_FALSE(second);
  EXPECT_FALSE(createLevel->HasPendingWork());
}

// Counted from the start of the level's build, however late in the build a star is made.
TEST_F(Run, StarsOfALevelAppearAThirdOfASecondApart) {
  Open({Flat("stars", {At(TypeItem::Star, -6, -2), At(TypeItem::Star, -4, -2), At(TypeItem::Star, -2, -2),
                       At(TypeItem::Star, 0, -2)})});
  // The first level was started in the first frame; its stars come after its 17 ground pieces.
  GameObject* root = createLevel->CurrentLevelObject();
  ASSERT_NE(root, nullptr);
  const float started = engine::Time::time();
  int frames = 0;
  for (; createLevel->IsBuilding() && frames < 60; ++frames) w.Step();
  // 21 pieces at two frames each take 42 frames, or 0.7 s. The margin is one and a half frames.
  EXPECT_NEAR(engine::Time::time() - started, 42.0f / 60, 1.5f / 60) << "a piece in two frames";
  auto stars = ChildrenOfType(*root, TypeItem::Star);
  ASSERT_EQ(stars.size(), 4u);
  auto shown = [&] { return std::count_if(stars.begin(), stars.end(), [](GameObject* s) { return s->activeSelf(); }); };
  // Stars are due 0, 0.3, 0.6 and 0.9 s after the build starts. At 0.7 s the first three are due
  // and the fourth is not.
  EXPECT_EQ(shown(), 3) << "the first three were due by the time they woke";
  // Runs on to 0.95 s after the start, just past the time of the fourth star.
  w.StepSeconds(0.9f - (engine::Time::time() - started) + 0.05f);
  EXPECT_EQ(shown(), 4);
}

TEST_F(Run, StarsOfALevelMadeAtOnceAppearAThirdOfASecondApart) {
  Open({Flat("stars", {At(TypeItem::Star, -6, -2), At(TypeItem::Star, -4, -2), At(TypeItem::Star, -2, -2),
                       At(TypeItem::Star, 0, -2)})});
  createLevel->FinishBuilding();
  GameObject* root = createLevel->CurrentLevelObject();
  ASSERT_NE(root, nullptr);
  auto stars = ChildrenOfType(*root, TypeItem::Star);
  ASSERT_EQ(stars.size(), 4u);
  auto shown = [&] { return std::count_if(stars.begin(), stars.end(), [](GameObject* s) { return s->activeSelf(); }); };
  // The first star is due at once and may or may not be showing yet, so both counts are accepted.
  EXPECT_LE(shown(), 1);
  // The checks fall at about 0.15, 0.45, 0.75 and 1.05 s, between the times at which stars are
  // due, so a frame more or less does not change the counts.
  w.StepSeconds(0.15f);
  EXPECT_EQ(shown(), 1);
  w.StepSeconds(0.3f);
  EXPECT_EQ(shown(), 2);
  w.StepSeconds(0.3f);
  EXPECT_EQ(shown(), 3);
  w.StepSeconds(0.3f);
  EXPECT_EQ(shown(), 4);
}

TEST_F(Run, AnUnlockedSpecialItemIsNotBuiltAgain) {
  Open({Flat("special", {At(TypeItem::Special_Item, 0, -2, TypeSpecialItem::Freeze),
                         At(TypeItem::Special_Item, 3, -2, TypeSpecialItem::Big_Scale)})},
       [](SaveGameData& save) { save.ListSpecialItemDataUnlock = {TypeSpecialItem::Freeze}; });
  // Makes all pieces now; otherwise a carrier not yet built would look like one left out.
  createLevel->FinishBuilding();
  auto carriers = ChildrenOfType(*createLevel->CurrentLevelObject(), TypeItem::Special_Item);
  ASSERT_EQ(carriers.size(), 1u) << "only the one not yet unlocked";
  EXPECT_EQ(carriers[0]->transform().localPosition().x, 3.0f);
  EXPECT_EQ(ChildrenOfType(*createLevel->CurrentLevelObject(), TypeItem::Ground).size(), 17u);
}

TEST_F(Run, AddFiveLivePlacesTwoLivesNearTheRightEdge) {
  Open({Flat("a")}, [](SaveGameData& save) {
    save.ListSpecialItemDataUnlock = {TypeSpecialItem::Add_5_Live};
    save.ListSpecialItemPlayerUse = {TypeSpecialItem::Add_5_Live};
  });
  // The level has no lives of its own, so the two found come from the special item. They are there
  // without finishing the build.
  auto lives = ChildrenOfType(*createLevel->CurrentLevelObject(), TypeItem::Live);
  ASSERT_EQ(lives.size(), 2u);
  // The screen is 1280 pixels wide, so this is its right edge in world units, taken at mid-height.
  const float edge = engine::Camera::main()->ScreenToWorldPoint({1280, 360, 0}).x;
  const float groundY = createLevel->ground->transform().position().y;
  EXPECT_NEAR(lives[0]->transform().position().x, edge - 2.5f, 1e-3f);
  EXPECT_NEAR(lives[1]->transform().position().x, edge - 3.8f, 1e-3f);
  for (GameObject* l : lives) EXPECT_NEAR(l->transform().position().y, groundY + 0.5f, 1e-3f);
}

TEST_F(Run, ThroughGivesEveryRespawnedCharacterThePassThroughCycle) {
  Open({Flat("a")}, [](SaveGameData& save) {
    save.ListSpecialItemDataUnlock = {TypeSpecialItem::Throught};
    save.ListSpecialItemPlayerUse = {TypeSpecialItem::Throught};
  });
  // The first character is checked as well, since it enters when the run opens and not through a
  // respawn.
  EXPECT_NE(Player()->GetComponent<ItemSupportThrough>(), nullptr);
  w.StepSeconds(0.5f);
  Player()->PlayerDie(false);
  ASSERT_NE(Player(), nullptr);
  EXPECT_NE(Player()->GetComponent<ItemSupportThrough>(), nullptr) << "the respawned one too";
}

TEST_F(Run, PickUpsFeedTheRunState) {
  Open({Flat("a")});
  const int score = data->Score();
  manager->OnPlayerEatItem(Item{TypeItem::Star, 0, 0, 0});
  EXPECT_EQ(data->Score(), score);
  // The numbers after the type are score, lives and energy, as the checks show: this star adds 5
  // points and 2 energy, the one before it nothing.
  manager->OnPlayerEatItem(Item{TypeItem::Star, 5, 0, 2});
  EXPECT_EQ(data->Score(), score + 5);
  EXPECT_EQ(data->Energy(), 2);
  data->SetLivePlayer(9);
  // 9 and 3 would make 12, so the cap of ten takes effect.
  manager->OnPlayerEatItem(Item{TypeItem::Live, 0, 3, 0});
  EXPECT_EQ(data->LivePlayer(), 10) << "lives are held at ten";
}

TEST_F(Run, LeavingTheRunOrGoingToTheBackgroundKeepsItsProgress) {
  Open({Flat("a")});
  data->SetScore(77);  // raises the saved high score in memory
  const std::string saveFile = SaveGameFile::PathIn(dir.path());
  w->BroadcastApplicationPause(true);
  auto text = engine::Files::ReadAllText(saveFile);
  ASSERT_TRUE(text.has_value()) << "sent to the background, the run writes the save";
  EXPECT_NE(text->find("\"HighScore\":77"), std::string::npos) << *text;
  // Higher than 77, so the high score rises again and the second write can be told from the first.
  data->SetScore(91);
  SceneManagers::SwitchScene(TypeNameScene::Start);  // the pause popup's home button
  // The switch waits 0.2 s before it loads, so half a second covers both the wait and the load.
  w.StepSeconds(0.5f);
  text = engine::Files::ReadAllText(saveFile);
  EXPECT_NE(text->find("\"HighScore\":91"), std::string::npos) << "left through Home, the save is written";
}

}  // namespace
}  // namespace quillbox
