// The end of a run on the real game scene: the special-item popup for new and old items, the
// revive offer on the death that leaves no life (once per run), and the game-over popup.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/game_version.h"
#include "data/level_data.h"
#include "data/save_game_file.h"
#include "engine/base/files.h"
#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"
#include "engine/render/screen.h"
#include "gameplay/manager.h"
#include "gameplay/manager_ui.h"
#include "gameplay/scene_managers.h"
#include "player/player_controller.h"
#include "popups/popup_game_over.h"
#include "popups/popup_revive.h"
#include "popups/popup_special_item.h"
#include "support/game_scene.h"
#include "support/local_services.h"

namespace quillbox {
namespace {

// Each test calls Open to start a run from files it has just written, then drives Manager and the
// popups directly and checks the phase, the DataManager counters and the collected trace lines. No
// input is simulated.
class EndOfRun : public ::testing::Test {
 protected:
  // Order matters: the level file and the save record are on disk before the scene loads and
  // PrepareData runs, and the trace observer is set before both so that their lines are collected
  // too. It returns void because the ASSERT macros leave the function with a plain return.
  void Open(const std::vector<TypeSpecialItem>& unlocked = {}) {
    testing_support::ResetForGameScene();
    JsAllDataLevel all;
    for (const char* name : {"a", "b", "c"}) all.data.push_back(testing_support::FlatLevel(name));
    levelFile = testing_support::UseLevelFile(services.dir.path(), all);
    ASSERT_FALSE(levelFile.empty());
    SaveGameData record{std::string(kGameVersion)};
    for (TypeSpecialItem t : unlocked) record.AddSpecialItem(t);
    ASSERT_TRUE(SaveGameFile::Write(services.dir.path(), record));
    engine::Trace::SetObserver([this](const engine::Json& line) { trace.push_back(line); });
    SceneManagers::Initialize(w.world());
    w.LoadScene("MainGame");
    manager = w->FindObjectOfType<Manager>();
    ASSERT_NE(manager, nullptr);
    data = DataManager::Instance();
    data->PrepareData();
    w.StepSeconds(1.0f);
  }
  // The observer captures this, and trace is destroyed before the world, so it has to be removed
  // here: a line traced while the world shuts down would otherwise go into a dead vector.
  void TearDown() override {
    engine::Trace::SetObserver(nullptr);
    LevelDataFile::SetOverrideFile({});
    SceneManagers::ResetForTests();
  }
  // With an empty key only the event name is compared and value is ignored. The contains check
  // comes first because indexing a const Json with a key it lacks is not allowed.
  int Count(const std::string& event, const std::string& key = {}, const engine::Json& value = {}) {
    return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const engine::Json& l) {
      return l["event"] == event && (key.empty() || (l.contains(key) && l[key] == value));
    }));
  }
  // Kills the current player once and runs one step. Three calls after Open bring the lives to 0.
  void Die() {
    ASSERT_NE(manager->currentPlayer.Get(), nullptr);
    manager->currentPlayer->PlayerDie(false);
    w.Step();
  }

  // Declared before the world, so it outlives it: members are destroyed in reverse order.
  services_test::LocalServices services;
  testing_support::HeadlessWorld w{1.0f / 60.0f};
  std::string levelFile;
  std::vector<engine::Json> trace;
  // Looked up once in Open and not again when a replay loads the scene anew.
  Manager* manager = nullptr;
  DataManager* data = nullptr;
};

TEST_F(EndOfRun, EverySpecialItemIsAnnouncedAndOnlyANewOneIsSaved) {
  struct Case {
    bool alreadyUnlocked;
    int saves;
  };
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    SCOPED_TRACE(c.alreadyUnlocked ? "old item" : "new item");
    // The fixture is opened twice in this test. Without the clear, the first pass's analytics line
    // would still be there and the count below would be 2.
    trace.clear();
    Open(c.alreadyUnlocked ? std::vector<TypeSpecialItem>{TypeSpecialItem::Freeze} : std::vector<TypeSpecialItem>{});
    // Taken after Open, so that saves made while the run was starting do not count; only the
    // difference is compared.
    const int savesBefore = Count("save_write");
    manager->OnPlayerEatSpecialItem(Item{}, TypeSpecialItem::Freeze);
    EXPECT_EQ(Count("save_write") - savesBefore, c.saves);
    EXPECT_EQ(manager->phase(), RunPhase::SpecialItemPopup);
    EXPECT_FALSE(manager->currentPlayer->CanMove()) << "the character waits";
    w.Step();
    auto* popup = w->FindObjectOfType<PopupSpecialItem>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->content->text, "Puts a freeze button on the screen during your runs.");
    EXPECT_EQ(Count("analytics", "name", "Unlock_Special_Item_Freeze"), 1);
    popup->OnClickOK();
    w.Step();
    EXPECT_EQ(manager->phase(), RunPhase::Running);
    EXPECT_TRUE(manager->currentPlayer->CanMove());
  }
}

TEST_F(EndOfRun, TheLastLifeOffersARevivePaidOnceThenTheRunEnds) {
  Open();
  Die();
  Die();
  EXPECT_EQ(manager->phase(), RunPhase::Running);
  Die();
  EXPECT_EQ(data->LivePlayer(), 0);
  EXPECT_EQ(manager->phase(), RunPhase::ReviveOffer) << "the death that leaves no life";
  EXPECT_EQ(data->IsRevive(), TypeRevive::SHOWN_REVIVE);
  auto* offer = w->FindObjectOfType<PopupRevive>();
  ASSERT_NE(offer, nullptr);
  // Hands over the reward directly, with no ad involved: from 0 lives, the amount of 2 gives the 2
  // lives expected below, which the next two deaths use up.
  offer->OnReward({"life", 2});
  w.StepSeconds(3.0f);
  EXPECT_EQ(Count("popup", "result", true), 1);
  EXPECT_EQ(manager->phase(), RunPhase::Running);
  EXPECT_EQ(data->LivePlayer(), 2);
  EXPECT_EQ(data->IsRevive(), TypeRevive::REWARD_REVIVE);
  EXPECT_EQ(Count("game_over"), 0);
  Die();
  Die();
  EXPECT_EQ(manager->phase(), RunPhase::GameOver) << "no second offer";
  EXPECT_EQ(Count("popup", "name", "PopupRevive"), 2) << "one opening, one closing";
  w.Step();
  auto* over = w->FindObjectOfType<PopupGameOver>();
  ASSERT_NE(over, nullptr);
  // The 3 is the number of levels Open writes.
  EXPECT_EQ(over->textLevel->text, PopupGameOver::LevelText(data->CurrentLevel(), 3));
  EXPECT_EQ(over->textMoney->text, "  " + std::to_string(data->Energy()));
  EXPECT_TRUE(over->textMoney->gameObject().activeSelf());
  EXPECT_EQ(Count("analytics", "name", "Dead_at_level_" + std::to_string(data->CurrentLevel())), 1);
}

TEST_F(EndOfRun, ADeclinedOfferEndsTheRunAndReplayStartsAFreshOne) {
  Open();
  for (int i = 0; i < 3; ++i) Die();
  auto* offer = w->FindObjectOfType<PopupRevive>();
  ASSERT_NE(offer, nullptr);
  offer->Close();
  w.Step();
  EXPECT_TRUE(manager->isGameOver());
  auto* over = w->FindObjectOfType<PopupGameOver>();
  ASSERT_NE(over, nullptr);
  over->OnClickReplay();
  over->OnClickMenu();  // taken once
  EXPECT_EQ(data->LivePlayer(), DataManager::START_LIVE) << "the run state is reset in the same frame";
  EXPECT_EQ(data->IsRevive(), TypeRevive::CAN_REVIVE);
  int loads = 0;
  // Subscribed after both clicks but before any step, so a count of 1 shows that the replay's load
  // is activated during the steps and that the menu click adds no second one.
  engine::Subscription counting = w->sceneActivated.Subscribe([&loads](const std::string&) { ++loads; });
  w.StepSeconds(1.0f);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(data->ListLevels().size(), 3u) << "the levels stay loaded";
}

TEST(GameOverText, TheLevelReachedOverTheLevels) {
  // The level index counts from zero and the text from one, so index 44 of 45 is the last level.
  EXPECT_EQ(PopupGameOver::LevelText(0, 45), "Level 1/45");
  EXPECT_EQ(PopupGameOver::LevelText(44, 45), "Level 45/45");
}

}  // namespace
}  // namespace quillbox
