// The save game: the records' rules, the exact text of a new save, loading (missing, without a
// player, damaged, out of range), and writes that never lose the previous save.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <limits>

#include "data/data_manager.h"
#include "data/data_test_support.h"
#include "data/game_version.h"
#include "data/save_game_file.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::Files;
using testing_data::FilesStartingWith;
using testing_data::ReadFile;
using testing_data::Table;
using testing_data::Weapon;
using testing_data::WriteFile;
using testing_support::HeadlessWorld;
using testing_support::TempDataDir;

// Tests the save at three levels: the records in memory, the file as DataManager writes, loads and
// repairs it, and the write itself when the process dies or the disk refuses data. The file tests
// share a fixture with its own directory and a table of two weapons. LoadSaveGame replaces
// dm->saveGame and WriteSaveGame stores it, while SaveGameFile::Load is called directly where the
// outcome matters or the manager's record must stay as it is. The write step hook, the file size
// limit and the signal handler belong to the whole process, so a test that changes them must not
// leave them changed.
constexpr TypeWapons WOOD = TypeWapons::SWORD_WOOD;
constexpr TypeWapons METAL = TypeWapons::SWORD_METAL;
// The highest value a 32-bit number in the save can have; larger numbers in a file are held here.
constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

TEST(SaveGameRecords, ANewSaveOwnsTheWoodenSwordAlone) {
  const SaveGameData save("1.2");
  EXPECT_EQ(save.version, "1.2");
  EXPECT_EQ(save.player.listWaponUnlock, (std::vector<DataWaponsUnlock>{{WOOD, TypeDameUpgrade::Dame_0}}));
  EXPECT_EQ(save.player.currentWapon, WOOD);
  EXPECT_EQ(save.player.currentTypeDameUpgrade, TypeDameUpgrade::Dame_0);
  EXPECT_EQ(save.currentMap, TypeMap::Map_1);
  EXPECT_EQ(save.timeSpinDailyReward.ToUtc(), engine::Instant{}) << "1970-01-01 00:00 UTC";
}

TEST(SaveGameRecords, WeaponsAreUnlockedOnceAndUpgradedOnlyWhenOwned) {
  DataPlayer player;
  player.AddDataWaponsUnlock(WOOD, TypeDameUpgrade::Dame_2);
  player.AddDataWaponsUnlock(METAL, TypeDameUpgrade::Dame_0);
  EXPECT_EQ(player.currentWapon, METAL) << "a newly unlocked weapon is carried";

  player.currentWapon = WOOD;
  // Dame_4 is offered for a sword already held at Dame_0 and is ignored. Only
  // UpdateDataWaponUnlock changes the level of an owned weapon.
  player.AddDataWaponsUnlock(METAL, TypeDameUpgrade::Dame_4);
  EXPECT_EQ(player.currentWapon, WOOD) << "an owned weapon changes nothing, not even the carried one";
  EXPECT_EQ(player.GetDataUnlock(METAL)->currentTypeDameUpdate, TypeDameUpgrade::Dame_0);

  // An update also equips: the carried weapon goes from WOOD to METAL, and currentTypeDameUpgrade
  // takes the level of the list entry, so the two stay in step.
  player.UpdateDataWaponUnlock(METAL, TypeDameUpgrade::Dame_3);
  EXPECT_EQ(player.listWaponUnlock,
            (std::vector<DataWaponsUnlock>{{WOOD, TypeDameUpgrade::Dame_2}, {METAL, TypeDameUpgrade::Dame_3}}));
  EXPECT_EQ(player.currentWapon, METAL);
  EXPECT_EQ(player.currentTypeDameUpgrade, TypeDameUpgrade::Dame_3);

  DataPlayer woodOnly;
  woodOnly.AddDataWaponsUnlock(WOOD, TypeDameUpgrade::Dame_0);
  // Updating a weapon that is not owned must not add it. GetDataUnlock then gives null, so its
  // callers have to check before they use the result.
  woodOnly.UpdateDataWaponUnlock(METAL, TypeDameUpgrade::Dame_1);
  EXPECT_EQ(woodOnly.listWaponUnlock.size(), 1u);
  EXPECT_EQ(woodOnly.currentWapon, WOOD);
  EXPECT_EQ(woodOnly.GetDataUnlock(METAL), nullptr);
}

// Each setter returns true only if it changed the record. Equal values count as no change, which
// is why 5 against 5 is refused and 6 is accepted.
TEST(SaveGameRecords, ProgressOnlyRises) {
  SaveGameData save("v");
  save.HighScore = 5;
  EXPECT_FALSE(save.SetHighScore(5));
  EXPECT_FALSE(save.SetHighScore(2));
  EXPECT_TRUE(save.SetHighScore(6));
  EXPECT_EQ(save.HighScore, 6);
  // A new save already stands at Map_1 and level 0, so setting those same values reports no
  // change.
  EXPECT_FALSE(save.SetMaxMapUnlock(TypeMap::Map_1));
  EXPECT_TRUE(save.SetMaxMapUnlock(TypeMap::Map_3));
  EXPECT_FALSE(save.SetMaxCurrentLevel(0));
  EXPECT_TRUE(save.SetMaxCurrentLevel(4));
  // The list of items behaves as a set: a second Freeze is refused and the list keeps one entry.
  EXPECT_TRUE(save.AddSpecialItem(TypeSpecialItem::Freeze));
  EXPECT_FALSE(save.AddSpecialItem(TypeSpecialItem::Freeze));
  EXPECT_EQ(save.ListSpecialItemDataUnlock, std::vector{TypeSpecialItem::Freeze});
}

// Members are built in the order they are declared and destroyed in reverse, so the directory
// exists before the world and outlasts it. dm is a plain pointer to a component created in that
// world and must not be used after w is gone.
class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dm = w->CreateGameObject("DataManager")->AddComponent<DataManager>();
    dm->dataWapons = engine::Asset<DataWaponsAsset>("test weapons", weapons);
  }
  // The hook is static state of Files, so clearing it here keeps one test's hook from running in
  // the next test's writes.
  void TearDown() override { Files::SetWriteStepHook(nullptr); }
  std::string Path() const { return SaveGameFile::PathIn(dir.path()); }

  TempDataDir dir;
  HeadlessWorld w;
  DataManager* dm = nullptr;
  // Six entries give WOOD the levels Dame_0 to Dame_5, and three give METAL Dame_0 to Dame_2. The
  // expected results of the repair cases below follow from these lengths.
  std::shared_ptr<DataWaponsAsset> weapons =
      Table({Weapon(WOOD, {0, 10, 20, 30, 40, 50}), Weapon(METAL, {0, 10, 20})});  // metal tops out at Dame_2
};

TEST_F(SaveFile, ANewSaveWrittenUnchangedIsExactlyThisText) {
  engine::Debug::Capture capture;
  dm->LoadSaveGame();
  EXPECT_FALSE(Files::Exists(Path())) << "loading without a file writes nothing";
  ASSERT_TRUE(dm->WriteSaveGame());
  // The comparison is byte for byte, so key order, the lack of spaces and the odd key spellings
  // are all part of the format. Renaming a key would make existing saves lose that value. The spin
  // time written here is the 1970 start value of a new save.
  EXPECT_EQ(ReadFile(Path()),
            std::string(R"({"version":")") + std::string(kGameVersion) +
                R"(","HighScore":0,"Energy":0,"player":{"name":"","currentWapon":0,"currentTypeDameUpgrade":0,)"
                R"("listWaponUnlock":[{"typeWapons":0,"currentTypeDameUpdate":0}],"indexhair":0,"indexSheild":0},)"
                R"("ListSpecialItemDataUnlock":[],"ListSpecialItemPlayerUse":[],)"
                R"("timeSpinDailyReward":{"value":116444736000000000},"maxCurrentLevel":0,"currentMap":0,)"
                R"("maxMapUnlock":0})");
  EXPECT_TRUE(capture.Contains("Save Game Complete! " + dir.path()));
}

TEST_F(SaveFile, ASavedRecordLoadsBackEqualAndAnnouncesItsEnergy) {
  dm->saveGame.Energy = 321;
  dm->saveGame.HighScore = 44;
  dm->saveGame.AddSpecialItem(TypeSpecialItem::Attack_Boss2);
  dm->saveGame.AddSpecialItemPlayerUse({TypeSpecialItem::Attack_Boss2});
  dm->saveGame.AddWaponUnlock(METAL, TypeDameUpgrade::Dame_2);
  dm->saveGame.timeSpinDailyReward.value = 133500000000000000LL;
  dm->saveGame.maxMapUnlock = TypeMap::Map_4;
  ASSERT_TRUE(dm->WriteSaveGame());
  const SaveGameData written = dm->saveGame;

  // The record in memory is replaced first, so equality after the load can only come from the
  // file.
  dm->saveGame = SaveGameData("other");
  std::vector<int> announced;
  auto sub = DataManager::OnEnergyValueWhenLoad.Subscribe([&](int v) { announced.push_back(v); });
  engine::Debug::Capture capture;
  dm->LoadSaveGame();
  EXPECT_EQ(dm->saveGame, written);
  // The energy is announced exactly once per load, with the value from the file and not the one
  // held before.
  EXPECT_EQ(announced, std::vector<int>{321});
  EXPECT_TRUE(capture.Contains("Load Data SaveGame Complete! " + dir.path()));
}

TEST_F(SaveFile, ASaveWithoutAPlayerRecordGetsANewPlayer) {
  WriteFile(Path(), R"({"version":"0.0.1","HighScore":7,"Energy":30,"maxCurrentLevel":4})");
  dm->LoadSaveGame();
  // The version stays as the file has it; loading does not stamp the current one on an older save.
  EXPECT_EQ(dm->saveGame.version, "0.0.1");
  EXPECT_EQ(dm->HighScore(), 7);
  EXPECT_EQ(dm->TotalEnergy(), 30);
  EXPECT_EQ(dm->saveGame.maxCurrentLevel, 4);
  // A missing player must not become an empty record: without the wooden sword the player would
  // own no weapon to carry. The other missing fields take the defaults of a new save in the same
  // way.
  EXPECT_EQ(dm->player().listWaponUnlock, (std::vector<DataWaponsUnlock>{{WOOD, TypeDameUpgrade::Dame_0}}));
  EXPECT_EQ(dm->player().currentWapon, WOOD);
  EXPECT_EQ(dm->saveGame.timeSpinDailyReward.value, JsonDateTime::kUnixEpoch);
}

TEST_F(SaveFile, ADamagedSaveIsMovedAsideAndANewRecordUsed) {
  // A value of the wrong kind, at any depth tried here, rejects the whole file: a HighScore of
  // "lots" is not replaced alone. Values of the right kind but out of range are repaired instead,
  // as the next test shows.
  const char* damaged[] = {
      "{\"HighScore\": 9, \"Energy\": ",  // cut off mid-write by an older version
      "",
      "[1, 2, 3]",
      "{\"HighScore\": \"lots\"}",
      "{\"player\": 5}",
      "{\"player\": {\"listWaponUnlock\": {\"typeWapons\": 0}}}",
      "{\"ListSpecialItemDataUnlock\": [\"Freeze\"]}",
      "{\"version\": \"x\", \"Energy\": 1e400}",  // no double holds it
      "{\"version\": \"\xfe\"}",                  // not UTF-8
  };
  const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::vector<std::string> texts(std::begin(damaged), std::end(damaged));
  texts.push_back(deep);  // read as defaults once, and left in place
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    TempDataDir fresh;
    // Each text gets its own directory, so the count of exactly one file moved aside is not upset
    // by earlier rounds.
    dm->path = fresh.path();
    const std::string path = SaveGameFile::PathIn(fresh.path());
    WriteFile(path, text);
    // Puts a value in memory that must vanish: a failed load has to reset the record and not leave
    // the old one in place.
    dm->saveGame.Energy = 99;
    engine::Debug::Capture capture;
    dm->LoadSaveGame();

    EXPECT_EQ(dm->saveGame, SaveGameData(std::string(kGameVersion)));
    // The damaged file has to leave this path, or the next write would replace the only copy of
    // it.
    EXPECT_FALSE(Files::Exists(path));
    const auto aside = FilesStartingWith(fresh.path(), "data.bin.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(Files::Combine(fresh.path(), aside[0])), text) << "kept for the player";
    // The error names the new file, so the log tells where the old data went.
    EXPECT_TRUE(capture.ContainsError(aside[0]));
    EXPECT_FALSE(capture.Contains("Load Data SaveGame Complete!"));
    ASSERT_TRUE(dm->WriteSaveGame());
    EXPECT_EQ(SaveGameFile::Load(fresh.path(), "x", weapons.get()).outcome, SaveGameFile::Outcome::Loaded);
  }
}

// One file text together with the check on the record that loading it must give; what names the
// case in a failure message.
struct RepairCase {
  const char* what;
  std::string json;
  std::function<void(const SaveGameData&)> check;
};

TEST_F(SaveFile, OutOfRangeValuesAreRepairedOnLoadWithAWarning) {
  // All of these files parse and have the right kinds of value, so each must load with only the
  // bad values changed. Range checks have to come before any narrowing: the map number 4294967297
  // cut to 32 bits would be 1 and pass as a valid map.
  const RepairCase cases[] = {
      {"numbers past 32 bits and below 0", R"({"Energy": 2147483648, "HighScore": -5, "maxCurrentLevel": -1,
                                              "player": {"indexhair": 4294967296, "indexSheild": -2}})",
       [](const SaveGameData& s) {
         // The file holds 2147483648, one more than kTop; wrapped to 32 bits it would read as
         // -2147483648.
         EXPECT_EQ(s.Energy, kTop) << "held, not wrapped to a negative total";
         EXPECT_EQ(s.HighScore, 0);
         EXPECT_EQ(s.maxCurrentLevel, 0);
         // The file holds 4294967296, which is 2 to the power 32. Cut to 32 bits it would turn
         // into a harmless looking 0, so this shows the limit is applied to the wide number.
         EXPECT_EQ(s.player.indexhair, kTop);
         EXPECT_EQ(s.player.indexSheild, 0);
       }},
      {"a spin time the clock cannot hold, then in the future: taken as now",
       R"({"timeSpinDailyReward": {"value": 9223372036854775807}})",
       [](const SaveGameData& s) {
         // This clock reading comes after the load, so a time set during the load cannot be later
         // than it. The lower bound is 600,000,000 units of 100 ns, or 60 seconds, which leaves
         // room for a slow run.
         const auto now = JsonDateTime::FromUtc(engine::Clock::UtcNow()).value;
         EXPECT_LE(s.timeSpinDailyReward.value, now);
         EXPECT_GT(s.timeSpinDailyReward.value, now - 600'000'000);  // within a minute
       }},
      {"a spin ten years ahead (the clock was set back): taken as now",
       std::string(R"({"timeSpinDailyReward": {"value": )") +
           std::to_string(JsonDateTime::FromUtc(engine::Clock::UtcNow() + std::chrono::hours(24 * 3653)).value) + "}}",
       [](const SaveGameData& s) {
         const auto now = JsonDateTime::FromUtc(engine::Clock::UtcNow()).value;
         // Had the file's own time been kept, it would be about ten years above this bound.
         EXPECT_LE(s.timeSpinDailyReward.value, now);
         EXPECT_GT(s.timeSpinDailyReward.value, now - 600'000'000);
       }},
      {"a spin time before 1970", R"({"timeSpinDailyReward": {"value": -12}})",
       [](const SaveGameData& s) { EXPECT_EQ(s.timeSpinDailyReward.value, JsonDateTime::kUnixEpoch); }},
      {"an enumeration past 32 bits", R"({"currentMap": 4294967297})",
       [](const SaveGameData& s) { EXPECT_EQ(s.currentMap, TypeMap::Map_6); }},
      {"maps past either end", R"({"currentMap": 9, "maxMapUnlock": -2})",
       [](const SaveGameData& s) {
         // Numbers past either end go to the nearest map: 9 becomes the last one and -2 the first.
         EXPECT_EQ(s.currentMap, TypeMap::Map_6);
         EXPECT_EQ(s.maxMapUnlock, TypeMap::Map_1);
       }},
      {"unknown, None and doubled special items", R"({"ListSpecialItemDataUnlock": [1, 99, 0, 1, 2],
                                                     "ListSpecialItemPlayerUse": [11, 2]})",
       [](const SaveGameData& s) {
         // From 1, 99, 0, 1, 2 the load keeps the first 1 and the 2; it drops the unknown 99, the
         // 0 that means None and the repeated 1. Bad items are removed and not moved to a near
         // value, which would hand the player an item never earned.
         EXPECT_EQ(s.ListSpecialItemDataUnlock, (std::vector{TypeSpecialItem::Add_5_Live, TypeSpecialItem::Freeze}));
         EXPECT_EQ(s.ListSpecialItemPlayerUse, std::vector{TypeSpecialItem::Freeze});
       }},
      {"a weapon no table has", R"({"player": {"currentWapon": 7, "currentTypeDameUpgrade": 3,
                                   "listWaponUnlock": [{"typeWapons": 7, "currentTypeDameUpdate": 3}]}})",
       [](const SaveGameData& s) {
         // Weapon 7 is removed because the table has no entry for it. That empties the list, so
         // the wooden sword at Dame_0 is put in and carried.
         EXPECT_EQ(s.player.listWaponUnlock, (std::vector<DataWaponsUnlock>{{WOOD, TypeDameUpgrade::Dame_0}}));
         EXPECT_EQ(s.player.currentWapon, WOOD);
         EXPECT_EQ(s.player.currentTypeDameUpgrade, TypeDameUpgrade::Dame_0);
       }},
      {"damage levels past the ladder", R"({"player": {"currentWapon": 1, "currentTypeDameUpgrade": 5,
                                           "listWaponUnlock": [{"typeWapons": 0, "currentTypeDameUpdate": 40},
                                                               {"typeWapons": 1, "currentTypeDameUpdate": 4},
                                                               {"typeWapons": 0, "currentTypeDameUpdate": 1}]}})",
       [](const SaveGameData& s) {
         // WOOD at 40 is held at Dame_5 and METAL at 4 at Dame_2, each by the length of its own
         // ladder. The second WOOD entry, at level 1, is dropped: the first entry for a weapon
         // wins.
         EXPECT_EQ(s.player.listWaponUnlock,
                   (std::vector<DataWaponsUnlock>{{WOOD, TypeDameUpgrade::Dame_5}, {METAL, TypeDameUpgrade::Dame_2}}));
         EXPECT_EQ(s.player.currentWapon, METAL);
         // The file says 5 for the carried METAL, but its ladder and its list entry both end at
         // Dame_2.
         EXPECT_EQ(s.player.currentTypeDameUpgrade, TypeDameUpgrade::Dame_2);
       }},
      {"a negative level and a carried weapon not owned", R"({"player": {"currentWapon": 1,
                                           "currentTypeDameUpgrade": 2,
                                           "listWaponUnlock": [{"typeWapons": 0, "currentTypeDameUpdate": -4}]}})",
       [](const SaveGameData& s) {
         EXPECT_EQ(s.player.listWaponUnlock, (std::vector<DataWaponsUnlock>{{WOOD, TypeDameUpgrade::Dame_0}}));
         // METAL is carried but not in the list, so the carried weapon falls back to the owned
         // WOOD. The level goes with it: the 2 from the file gives way to WOOD's Dame_0.
         EXPECT_EQ(s.player.currentWapon, WOOD);
         EXPECT_EQ(s.player.currentTypeDameUpgrade, TypeDameUpgrade::Dame_0);
       }},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(Path(), c.json);
    engine::Debug::Capture capture;
    dm->LoadSaveGame();
    c.check(dm->saveGame);
    EXPECT_TRUE(Files::Exists(Path())) << "a repaired save is kept";
    EXPECT_TRUE(capture.Contains("Save game " + Path())) << "each repair is logged";
    EXPECT_FALSE(capture.ContainsError("Save game")) << "a repair is a warning, not an error";
    // No lookup the game makes on the save can fail after the repair.
    const DataPlayer& p = dm->player();
    // These lookups are expected to throw for a weapon or level the table lacks, so they run on
    // every list entry and then on the carried pair, which is stored separately.
    for (const DataWaponsUnlock& e : p.listWaponUnlock)
      EXPECT_NO_THROW(weapons->GetWapons(e.typeWapons).GetCurrentDamageUpgrade(e.currentTypeDameUpdate));
    EXPECT_NO_THROW(weapons->GetWapons(p.currentWapon).GetCurrentDamageUpgrade(p.currentTypeDameUpgrade));
    EXPECT_NO_THROW(dm->CheckHasWaponUpdate());
  }
  // The counterpart to the cases above: METAL at Dame_2 sits exactly on the top of its ladder and
  // must not be taken for out of range.
  dm->saveGame = SaveGameData("v");
  dm->saveGame.AddWaponUnlock(METAL, TypeDameUpgrade::Dame_2);
  ASSERT_TRUE(dm->WriteSaveGame());
  engine::Debug::Capture capture;
  dm->LoadSaveGame();
  EXPECT_FALSE(capture.Contains("Save game ")) << "a sound save loads without repairs";
}

// A crash at each step of the write: before the rename the previous save is whole, after it
// the new one is.
TEST_F(SaveFile, AKillDuringTheWriteLeavesEitherTheOldOrTheNewSave) {
  dm->SetTotalEnergy(5);
  ASSERT_TRUE(dm->WriteSaveGame());
  const std::string before = ReadFile(Path());
  struct Step {
    const char* name;
    int expectedEnergy;
  };
  // The names must match those Files passes to its hook. The rename is the moment of change:
  // stopping at "written" or "synced" leaves energy 5 on disk, stopping at "renamed" leaves 999.
  for (Step step : {Step{"written", 5}, Step{"synced", 5}, Step{"renamed", 999}}) {
    SCOPED_TRACE(step.name);
    // Empties the stdio buffers before the fork; otherwise the child would hold a copy of pending
    // output and could print it a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string at = step.name;
      Files::SetWriteStepHook([at](std::string_view s) {
        // _exit ends the child on the spot, without destructors or exit handlers, so nothing
        // tidies up the temporary file or removes the shared directory. The code 42 tells this
        // apart from the 3 returned if the write finishes.
        if (s == at) ::_exit(42);
      });
      dm->SetTotalEnergy(999);
      dm->WriteSaveGame();
      ::_exit(3);  // the hook never ran
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Rules out death by a signal first, since the exit code has meaning only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42) << "the child died at the step";
    // The child changed its own copy of memory, so the parent's manager still says 5 and proves
    // nothing. The file is therefore read directly.
    const auto loaded = SaveGameFile::Load(dir.path(), "x", weapons.get());
    EXPECT_EQ(loaded.outcome, SaveGameFile::Outcome::Loaded);
    EXPECT_EQ(loaded.record.Energy, step.expectedEnergy);
    if (step.expectedEnergy == 5) EXPECT_EQ(ReadFile(Path()), before);
    // Cut short before its rename, the write leaves its temporary file; the next start removes
    // it, and only it.
    const auto left = FilesStartingWith(dir.path(), ".data.bin.tmp-");
    // The rename turns the temporary file into the save, so one is left over only when the child
    // stopped before it.
    EXPECT_EQ(left.size(), step.expectedEnergy == 5 ? 1u : 0u);
    // The cleanup returns the names it removed, which must be exactly the files found above, and
    // none after a finished rename.
    EXPECT_EQ(Files::RemoveStaleTemporaryFiles(dir.path()), left);
    EXPECT_TRUE(FilesStartingWith(dir.path(), ".data.bin").empty());
    EXPECT_TRUE(Files::Exists(Path()));
    // The parent's record still has energy 5, so this write replaces the 999 left by the last
    // step.
    ASSERT_TRUE(dm->WriteSaveGame());  // back to the old record for the next step
  }
}

TEST_F(SaveFile, AFailedWriteKeepsTheOldFileAndTheNextWriteTriesAgain) {
  dm->SetTotalEnergy(5);
  ASSERT_TRUE(dm->WriteSaveGame());
  const std::string before = ReadFile(Path());

  // A full disk: no file may grow past a few bytes.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, the write call fails with an error that the code under test can handle.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = old;
  // Sixteen bytes is far shorter than any save text. Only the soft limit is lowered, so the
  // process may raise it again without special rights.
  tiny.rlim_cur = 16;
  engine::Debug::Capture capture;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  dm->SetTotalEnergy(640);
  // The result is kept and checked later, because the limit covers every file this process writes
  // and has to be lifted before the test goes on.
  const bool written = dm->WriteSaveGame();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(Path()), before);
  EXPECT_TRUE(capture.ContainsError("Save Game failed"));
  EXPECT_FALSE(capture.Contains("Save Game Complete!"));
  EXPECT_TRUE(FilesStartingWith(dir.path(), ".data.bin").empty()) << "no temporary file is left behind";
  // A failed write does not roll the record back, so the new total can still be saved later.
  EXPECT_EQ(dm->TotalEnergy(), 640) << "the record stays in memory";

  // Nothing is set again before this write: the 640 it stores comes from the record that survived
  // the failure.
  ASSERT_TRUE(dm->WriteSaveGame());
  EXPECT_EQ(SaveGameFile::Load(dir.path(), "x", weapons.get()).record.Energy, 640);
}

}  // namespace
}  // namespace quillbox
