// The run state: clamps and events of its properties, reset, the special-item copy, the daily
// reward test in UTC, the weapon-upgrade test and the single instance across scene loads.

#include "data/data_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>

#include "data/data_test_support.h"
#include "data/save_game_file.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using namespace std::chrono_literals;
using testing_data::Table;
using testing_data::Weapon;
using testing_support::HeadlessWorld;
using testing_support::TempDataDir;

// Every value each event was raised with.
struct EventLog {
  // The vectors come before the subscriptions whose callbacks append to them, so they are
  // constructed first and destroyed last.
  std::vector<int> lives, energy, total;
  // Each callback captures this, so a log must stay where it was constructed. The events belong to
  // the class and not to one manager, so the log hears whichever manager raises them.
  engine::Subscription a = DataManager::OnLiveValueChange.Subscribe([this](int v) { lives.push_back(v); });
  engine::Subscription b = DataManager::OnEnergyValueChangeWhenPlay.Subscribe([this](int v) { energy.push_back(v); });
  engine::Subscription c = DataManager::OnEnergyValueWhenLoad.Subscribe([this](int v) { total.push_back(v); });
};

// Each test gets its own folder, world and manager, so no run state or save file passes from one
// test to the next.
class RunState : public ::testing::Test {
 protected:
  void SetUp() override {
    dm = w->CreateGameObject("DataManager")->AddComponent<DataManager>();
    // The price at index i is what reaching step i costs: from Dame_0 the wooden sword's next step
    // costs 50, from Dame_1 it costs 120, and at Dame_2 the list ends. The upgrade test takes its
    // limits from these numbers.
    dm->dataWapons = engine::Asset<DataWaponsAsset>("test weapons", Table({Weapon(TypeWapons::SWORD_WOOD, {0, 50, 120}),
                                                                           Weapon(TypeWapons::SWORD_METAL, {0, 80})}));
  }
  // The clock is set for the whole process, so a fake one is withdrawn here, also when a test
  // ended early on a failed assertion.
  void TearDown() override { engine::Clock::Set(nullptr); }

  // Twelve levels make 11 the last valid index, which the clamp case for level 40 expects.
  std::vector<JsLevelData> TwelveLevels() {
    std::vector<JsLevelData> levels(12);
    for (int i = 0; i < 12; ++i) levels[static_cast<size_t>(i)].name = std::to_string(i);
    return levels;
  }

  TempDataDir dir;  // before the world: the manager takes the folder when created
  // Declared after the folder, the world is destroyed before it, so the folder outlasts the
  // managers that hold its path.
  HeadlessWorld w;
  // Not owned: the object lives in the world and the pointer is good only as long as that is.
  DataManager* dm = nullptr;
};

// One row of the table: arrange brings a fresh manager to a starting state, act makes the single
// change under test, and check sees the manager together with the events that act alone raised.
struct PropertyCase {
  const char* what;
  // May be null when the fresh state is already the right start; the loop then skips it.
  std::function<void(DataManager&)> arrange;
  std::function<void(DataManager&)> act;
  std::function<void(const DataManager&, const EventLog&)> check;
};

TEST_F(RunState, PropertiesApplyTheirClampsAndRaiseTheirEvents) {
  // The arrange lambdas hold this list by reference, so it has to outlive the table.
  const std::vector<JsLevelData> twelve = TwelveLevels();
  const PropertyCase cases[] = {
      {"lives above the top are held at 10", nullptr, [](DataManager& d) { d.SetLivePlayer(12); },
       [](const DataManager& d, const EventLog& e) {
         EXPECT_EQ(d.LivePlayer(), 10);
         // The event carries the value after the clamp, 10 and not the 12 asked for, and is raised
         // once.
         EXPECT_EQ(e.lives, std::vector<int>{10});
       }},
      {"lives have no lower bound", nullptr, [](DataManager& d) { d.SetLivePlayer(-1); },
       [](const DataManager& d, const EventLog& e) {
         EXPECT_EQ(d.LivePlayer(), -1);
         EXPECT_EQ(e.lives, std::vector<int>{-1});
       }},
      {"a level past the list is held at its last", [&](DataManager& d) { d.SetListLevels(twelve); },
       [](DataManager& d) { d.SetCurrentLevel(40); },
       [](const DataManager& d, const EventLog&) {
         EXPECT_EQ(d.CurrentLevel(), 11);
         // The saved highest level takes the clamped index as well, so a counter of 40 cannot
         // enter the save while a list of twelve is set.
         EXPECT_EQ(d.saveGame.maxCurrentLevel, 11);
       }},
      {"a negative level becomes 0", [&](DataManager& d) { d.SetListLevels(twelve); },
       [](DataManager& d) { d.SetCurrentLevel(-3); },
       [](const DataManager& d, const EventLog&) { EXPECT_EQ(d.CurrentLevel(), 0); }},
      {"without a list only the lower bound holds", nullptr, [](DataManager& d) { d.SetCurrentLevel(40); },
       [](const DataManager& d, const EventLog&) { EXPECT_EQ(d.CurrentLevel(), 40); }},
      {"the saved highest level only rises", [](DataManager& d) { d.SetCurrentLevel(7); },
       [](DataManager& d) { d.SetCurrentLevel(2); },
       [](const DataManager& d, const EventLog&) {
         EXPECT_EQ(d.CurrentLevel(), 2);
         // Going back to level 2 is allowed for the run, while the record in the save keeps 7.
         EXPECT_EQ(d.saveGame.maxCurrentLevel, 7);
       }},
      {"a score raises the high score", nullptr, [](DataManager& d) { d.SetScore(30); },
       [](const DataManager& d, const EventLog&) {
         EXPECT_EQ(d.Score(), 30);
         EXPECT_EQ(d.HighScore(), 30);
       }},
      {"a lower score leaves the high score", [](DataManager& d) { d.SetScore(30); },
       [](DataManager& d) { d.SetScore(4); },
       [](const DataManager& d, const EventLog&) {
         EXPECT_EQ(d.Score(), 4);
         EXPECT_EQ(d.HighScore(), 30);
       }},
      {"run energy raises its event", nullptr, [](DataManager& d) { d.SetEnergy(17); },
       [](const DataManager& d, const EventLog& e) {
         EXPECT_EQ(d.Energy(), 17);
         EXPECT_EQ(e.energy, std::vector<int>{17});
         // Run energy and the saved total have separate events; a listener to one must not be told
         // of the other.
         EXPECT_TRUE(e.total.empty());
       }},
      {"the saved total raises its own event", nullptr, [](DataManager& d) { d.SetTotalEnergy(250); },
       [](const DataManager& d, const EventLog& e) {
         EXPECT_EQ(d.saveGame.Energy, 250);
         EXPECT_EQ(e.total, std::vector<int>{250});
         EXPECT_TRUE(e.energy.empty());
       }},
      {"game over adds the run's energy to the total",
       [](DataManager& d) {
         // 100 saved plus 23 from the run gives 123. The log is made after these two calls, so the
         // 100 does not show up among the recorded totals.
         d.SetTotalEnergy(100);
         d.SetEnergy(23);
       },
       [](DataManager& d) { d.SaveGameManual(); },
       [](const DataManager& d, const EventLog& e) {
         EXPECT_EQ(d.TotalEnergy(), 123);
         // Adding to the total leaves the run's own energy as it was; setting it to 0 is part of
         // Reset.
         EXPECT_EQ(d.Energy(), 23);
         EXPECT_EQ(e.total, std::vector<int>{123});
       }},
      {"game over saturates the total at the 32-bit top instead of wrapping",
       [](DataManager& d) {
         // The start is 5 below the top and the run adds 23, so the sum would pass the 32-bit
         // range by 18. Signed overflow is undefined in C++, so the limit has to be applied
         // without first overflowing an int.
         d.SetTotalEnergy(std::numeric_limits<std::int32_t>::max() - 5);
         d.SetEnergy(23);
       },
       [](DataManager& d) { d.SaveGameManual(); },
       [](const DataManager& d, const EventLog&) {
         EXPECT_EQ(d.TotalEnergy(), std::numeric_limits<std::int32_t>::max());
       }},
      {"the total never goes below 0",
       [](DataManager& d) {
         d.SetTotalEnergy(5);
         // 5 - 40 would be -35; the total stops at 0.
         d.SetEnergy(-40);
       },
       [](DataManager& d) { d.SaveGameManual(); },
       [](const DataManager& d, const EventLog&) { EXPECT_EQ(d.TotalEnergy(), 0); }},
      {"a new highest map sets the saved level back to 0", [](DataManager& d) { d.SetCurrentLevel(9); },
       [](DataManager& d) { d.SetCurrentMap(TypeMap::Map_2); },
       [](const DataManager& d, const EventLog&) {
         EXPECT_EQ(d.CurrentMap(), TypeMap::Map_2);
         EXPECT_EQ(d.saveGame.maxMapUnlock, TypeMap::Map_2);
         // Level 9 was the record on the map before; once a higher map is reached, the saved level
         // counts from 0 again.
         EXPECT_EQ(d.saveGame.maxCurrentLevel, 0);
       }},
      {"a lower map keeps the highest map and level",
       [](DataManager& d) {
         // The map must be raised before the level is set: in the other order, the new highest map
         // would put the saved level 9 back to 0 and the case would have nothing to keep.
         d.SetCurrentMap(TypeMap::Map_3);
         d.SetCurrentLevel(9);
       },
       [](DataManager& d) { d.SetCurrentMap(TypeMap::Map_1); },
       [](const DataManager& d, const EventLog&) {
         EXPECT_EQ(d.CurrentMap(), TypeMap::Map_1);
         EXPECT_EQ(d.saveGame.maxMapUnlock, TypeMap::Map_3);
         EXPECT_EQ(d.saveGame.maxCurrentLevel, 9);
       }},
      {"reset starts a run and keeps the high score",
       [](DataManager& d) {
         // Score, lives, energy, level and revive state are all moved off their starting values,
         // so a property that Reset passes over shows up in the check.
         d.SetScore(44);
         d.SetLivePlayer(1);
         d.SetEnergy(9);
         d.SetCurrentLevel(5);
         d.SetIsRevive(TypeRevive::REWARD_REVIVE);
       },
       [](DataManager& d) { d.Reset(); },
       [](const DataManager& d, const EventLog& e) {
         EXPECT_EQ(d.IsRevive(), TypeRevive::CAN_REVIVE);
         EXPECT_EQ(d.CurrentMap(), TypeMap::Map_1);
         EXPECT_EQ(d.Score(), 0);
         EXPECT_EQ(d.HighScore(), 44);
         EXPECT_EQ(d.Energy(), 0);
         EXPECT_EQ(d.LivePlayer(), 3);
         EXPECT_EQ(d.CurrentLevel(), 0);
         // Reset raises the events too, once each, so displays that listen to them follow the new
         // run.
         EXPECT_EQ(e.energy, std::vector<int>{0});
         EXPECT_EQ(e.lives, std::vector<int>{3});
       }},
  };
  for (const PropertyCase& c : cases) {
    SCOPED_TRACE(c.what);
    DataManager& d =
        *w->CreateGameObject(c.what)->AddComponent<DataManager>();  // a second manager: fresh state, same rules
    if (c.arrange) c.arrange(d);
    // Made only now, after arrange, so that the vectors compared in check hold just what act
    // raised.
    EventLog events;
    c.act(d);
    c.check(d, events);
  }
}

// The comparison is strict: the saved total must exceed the price of the step after the weapon's
// present one.
TEST_F(RunState, ABoughtUpgradeNeedsEnergyAboveThePriceOfTheNextStep) {
  struct Case {
    const char* what;
    int energy;
    DataWaponsUnlock wood;
    bool expected;
  };
  const Case cases[] = {
      {"energy equal to the price is not enough", 50, {TypeWapons::SWORD_WOOD, TypeDameUpgrade::Dame_0}, false},
      {"one above the price is", 51, {TypeWapons::SWORD_WOOD, TypeDameUpgrade::Dame_0}, true},
      {"the next step's price counts", 100, {TypeWapons::SWORD_WOOD, TypeDameUpgrade::Dame_1}, false},
      {"a weapon at its top level never counts", 100000, {TypeWapons::SWORD_WOOD, TypeDameUpgrade::Dame_2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new record per case leaves the listed weapon and the energy as the only differences.
    dm->saveGame = SaveGameData("test");
    dm->saveGame.player.listWaponUnlock = {c.wood};
    dm->saveGame.Energy = c.energy;
    EXPECT_EQ(dm->CheckHasWaponUpdate(), c.expected);
  }
  // A later weapon can qualify when an earlier one is at its top.
  dm->saveGame.player.listWaponUnlock = {{TypeWapons::SWORD_WOOD, TypeDameUpgrade::Dame_2},
                                         {TypeWapons::SWORD_METAL, TypeDameUpgrade::Dame_0}};
  // The wooden sword has no step left, so the search has to go on to the metal one, whose next
  // step costs 80; 81 is the least that passes.
  dm->saveGame.Energy = 81;
  EXPECT_TRUE(dm->CheckHasWaponUpdate());
}

TEST_F(RunState, UpgradingPaysSetsTheLevelCarriesTheWeaponAndSaves) {
  dm->saveGame.player.AddDataWaponsUnlock(TypeWapons::SWORD_METAL, TypeDameUpgrade::Dame_0);
  // The metal sword is carried at first, so the later check on the wooden one proves that
  // upgrading also switches the weapon.
  dm->saveGame.player.currentWapon = TypeWapons::SWORD_METAL;
  dm->SetTotalEnergy(200);
  EventLog events;
  // The price is handed in by the caller: 200 - 50 leaves 150, announced by one event.
  dm->UpgradeWapons(TypeWapons::SWORD_WOOD, TypeDameUpgrade::Dame_1, 50);
  EXPECT_EQ(dm->TotalEnergy(), 150);
  EXPECT_EQ(events.total, std::vector<int>{150});
  EXPECT_EQ(dm->player().currentWapon, TypeWapons::SWORD_WOOD);
  EXPECT_EQ(dm->player().currentTypeDameUpgrade, TypeDameUpgrade::Dame_1);
  EXPECT_EQ(dm->player().GetDataUnlock(TypeWapons::SWORD_WOOD)->currentTypeDameUpdate, TypeDameUpgrade::Dame_1);
  // Read back from disk and compared as a whole record, which shows that the upgrade wrote the
  // save itself, after all its changes.
  const SaveGameData stored = SaveGameFile::Load(dm->path, "x", nullptr).record;
  EXPECT_EQ(stored, dm->saveGame);
}

TEST_F(RunState, TheDailyRewardNeedsAWholeDayInEveryTimeZone) {
  // In UTC this is 21:20, so at +7 hours the local time is already 04:20 on the next day, while at
  // -7 it is 14:20.
  const engine::Instant spin = engine::Clock::FromFileTimeUtc(133500000000000000LL);  // a winter evening, 2024
  for (auto offset : {-7h, 0h, 7h}) {
    SCOPED_TRACE(offset.count());
    auto clock = std::make_shared<engine::FakeClock>(spin, std::chrono::duration_cast<std::chrono::minutes>(offset));
    engine::Clock::Set(clock);
    dm->saveGame = SaveGameData("test");
    EXPECT_TRUE(dm->CheckDailyReward()) << "a new save has never spun";

    // Pays the energy into the saved total and stamps the time of the spin, from which the next
    // checks count.
    dm->DailyRewardEnergy(30);
    EXPECT_EQ(dm->saveGame.timeSpinDailyReward.value, engine::Clock::ToFileTimeUtc(spin)) << "stored as UTC";
    EXPECT_EQ(dm->TotalEnergy(), 30);
    clock->Advance(17h);
    // In UTC, 17 hours after 21:20 is 14:20 on the following day. The date has changed but the
    // reward is still refused: elapsed time counts, not the calendar.
    EXPECT_FALSE(dm->CheckDailyReward());
    clock->Advance(6h);
    // Started just before the check at 23 hours, so it holds the lines which that check and the
    // next one log: the time elapsed and the whole days in it.
    engine::Debug::Capture capture;
    EXPECT_FALSE(dm->CheckDailyReward()) << "23 hours";
    EXPECT_TRUE(capture.Contains("23:00:00     Day 0"));
    clock->Advance(1h);
    EXPECT_TRUE(dm->CheckDailyReward()) << "24 hours";
    EXPECT_TRUE(capture.Contains("1.00:00:00     Day 1"));
  }
  // A spin stored in the future (the clock was turned back) is no whole day ago.
  auto clock = std::make_shared<engine::FakeClock>(spin - 72h);
  // The save still holds the spin from the last pass of the loop, so the time elapsed is now minus
  // 72 hours.
  engine::Clock::Set(clock);
  EXPECT_FALSE(dm->CheckDailyReward());
}

TEST_F(RunState, SpecialItemsUnlockedInARunAreCountedAndShownAsNew) {
  dm->saveGame.AddSpecialItem(TypeSpecialItem::Freeze);
  // Takes the copy that later unlocks are compared with. It must come after Freeze and before the
  // other two: 3 items now less 1 then gives the 2 expected below.
  dm->ResetListSpecialItemBeforePlayGameSession();
  dm->SaveSpecialItem(TypeSpecialItem::Add_5_Live);
  dm->SaveSpecialItem(TypeSpecialItem::Throught);
  EXPECT_EQ(dm->GetNumberSkillBeforeAndAfterPlayGame(), 2);
  EXPECT_TRUE(dm->CheckSpecialItemIsJustUnlock(TypeSpecialItem::Throught));
  EXPECT_FALSE(dm->CheckSpecialItemIsJustUnlock(TypeSpecialItem::Freeze));
  EXPECT_EQ(SaveGameFile::Load(dm->path, "x", nullptr).record.ListSpecialItemDataUnlock,
            (std::vector{TypeSpecialItem::Freeze, TypeSpecialItem::Add_5_Live, TypeSpecialItem::Throught}));

  // With an empty copy nothing counts as new, although three items are unlocked by now.
  dm->ListSpecialItemBeforePlayGameSession.clear();
  for (TypeSpecialItem type : AllValues<TypeSpecialItem>()) EXPECT_FALSE(dm->CheckSpecialItemIsJustUnlock(type));

  // An item already unlocked is not written again.
  std::remove(SaveGameFile::PathIn(dm->path).c_str());
  // The save file was deleted just above, so its absence afterwards proves that this call wrote
  // nothing.
  dm->SaveSpecialItem(TypeSpecialItem::Freeze);
  EXPECT_FALSE(engine::Files::Exists(SaveGameFile::PathIn(dm->path)));
  // None is what every ordinary object carries; it is never unlocked.
  dm->SaveSpecialItem(TypeSpecialItem::None);
  EXPECT_FALSE(dm->CheckSpecialItemIsUnlock(TypeSpecialItem::None));

  dm->AddSpecialItemPlayerUse({TypeSpecialItem::Throught, TypeSpecialItem::Freeze});
  EXPECT_TRUE(dm->CheckSpecialItemIsPlayerUse(TypeSpecialItem::Freeze));
  EXPECT_FALSE(dm->CheckSpecialItemIsPlayerUse(TypeSpecialItem::Add_5_Live));
  // The player's choice of items reaches the disk within the same call, in the order given.
  EXPECT_EQ(SaveGameFile::Load(dm->path, "x", nullptr).record.ListSpecialItemPlayerUse, dm->ListSpecialItemPlayerUse());
}

TEST_F(RunState, PrepareDataReloadsTheSaveResetsTheRunAndLoadsTheLevels) {
  dm->SetTotalEnergy(77);
  dm->saveGame.AddSpecialItem(TypeSpecialItem::Freeze);
  ASSERT_TRUE(dm->WriteSaveGame());
  dm->SetTotalEnergy(5);  // not saved: PrepareData brings the stored value back
  dm->SetLivePlayer(1);
  dm->SetCurrentLevel(3);
  // Subscribed after the setters above, so the one total it records is the 77 read back from the
  // file.
  EventLog events;
  dm->PrepareData();
  EXPECT_EQ(dm->TotalEnergy(), 77);
  EXPECT_EQ(events.total, std::vector<int>{77});
  EXPECT_EQ(dm->LivePlayer(), 3);
  EXPECT_EQ(dm->CurrentLevel(), 0);
  // The copy for the new run is taken from the reloaded save, so an item unlocked earlier does not
  // appear as new.
  EXPECT_EQ(dm->ListSpecialItemBeforePlayGameSession, std::vector{TypeSpecialItem::Freeze});
  EXPECT_FALSE(dm->ListLevels().empty());
}

// Uses no fixture, because here the manager has to come from the scene itself.
TEST(RunStateInstance, TheKeptManagerStaysAndTheNextScenesCopyIsRemoved) {
  TempDataDir dir;
  HeadlessWorld w;
  w.LoadScene("Start");
  DataManager* kept = DataManager::Instance();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->path, dir.path());
  ASSERT_TRUE(kept->dataWapons) << "the scene names the weapon table";
  // A mark on the kept object: the score of 12 must survive the next scene load.
  kept->SetScore(12);
  w.LoadScene("MainGame");
  // The managers are counted after a step, so the copy need not be gone during the load itself.
  w.Step();
  EXPECT_EQ(DataManager::Instance(), kept);
  EXPECT_EQ(w->FindObjectsOfType<DataManager>().size(), 1u);
  EXPECT_EQ(kept->Score(), 12);
  // Going back to the first scene, which brings a manager of its own, must again leave the kept
  // one as the only one.
  w.LoadScene("Start");
  w.Step();
  EXPECT_EQ(DataManager::Instance(), kept);
  EXPECT_EQ(w->FindObjectsOfType<DataManager>().size(), 1u);
}

}  // namespace
}  // namespace quillbox
