// The editor's operations on the level list and the scene, and its file safety with real files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "data/movement_settings.h"
#include "data/special_item_carrier.h"
#include "editor/edit_history.h"
#include "editor/editor_fixture.h"
#include "engine/core/time.h"
#include "engine/platform/resources.h"

namespace quillbox {
namespace {

namespace fs = std::filesystem;
using editor_test::EditorFixture;
using editor_test::Level;
using editor_test::ReadFile;
using editor_test::WriteFile;

// No step is run between adding the component and the check, so the object must already be off
// when AddComponent returns.
TEST(ToolCreateLevel, InARunningGameTheEditorSwitchesItsObjectOff) {
  testing_support::HeadlessWorld w;
  engine::GameObject* object = w->CreateGameObject("LevelEditor");
  object->AddComponent<ToolCreateLevel>();
  EXPECT_FALSE(object->activeSelf());
}

// A new level is named from the base name and the number of levels before the save: "Level" with
// twelve in the list gives "Level12", stored at index 12. Saving over takes the name in the field
// as it stands, so index 3 becomes plain "Level" with no number added.
TEST(ToolCreateLevel, SavingNamesANewLevelByTheCountAndKeepsTheNameWhenSavingOver) {
  EditorFixture f;
  std::vector<JsLevelData> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back(Level("L" + std::to_string(i)));
  f.SetLevels(twelve);
  f.tool->LoadItemByListItem(Level("scene", 2));
  // Set after the scene is loaded, because loading a level also takes over its name; set earlier,
  // "Level" would be replaced by "scene".
  f.tool->nameLevel = "Level";
  f.tool->typeLevel = TypeBoss::Boss1_Low;
  f.tool->scoreBonus = 9;
  // The -1 stands for no existing position, so the record goes to the end of the list. Its items
  // come from the scene, its name, boss type and bonus from the tool's fields.
  ASSERT_TRUE(f.tool->SaveToJson(true, -1));
  ASSERT_EQ(f.tool->listLevel.size(), 13u);
  const JsLevelData& added = *f.tool->listLevel[12];
  EXPECT_EQ(added.name, "Level12");
  EXPECT_EQ(added.typeBoss, TypeBoss::Boss1_Low);
  EXPECT_EQ(added.scoreBonus, 9);
  EXPECT_EQ(added.listItem, Level("scene", 2).listItem);

  // The position is set by hand instead of loading level 3, which would replace the scene and the
  // name field. It also makes the reset to -1 after the save visible.
  f.tool->indexLevelEditing = 3;
  ASSERT_TRUE(f.tool->SaveLevelByIndex(3));
  EXPECT_EQ(f.tool->listLevel[3]->name, "Level");
  EXPECT_EQ(f.tool->indexLevelEditing, -1);
  // The file holds the list as it is in memory.
  EXPECT_EQ(LevelDataFile::Parse(ReadFile(f.file()), f.file()).data, f.tool->Levels());
}

// Goes through one round of editing: a scene that belongs to no level, a level loaded over it, and
// the way back. Loading has to put the earlier scene aside by itself, since nothing here asks for
// a snapshot. The level holds a moving barrier and a special item, whose behaviour would alter the
// scene if it ran.
TEST(ToolCreateLevel, LoadingALevelAndGoingBackRestoresTheSceneAndTheObjectsHoldStill) {
  EditorFixture f;
  JsLevelData moving = Level("Moving", 1);
  JsItemData mover;
  mover.type = TypeItem::BarrierMove;
  mover.localPosition = {1, -2.7f, 0};
  // A movement with its own values in each field, so a field lost or replaced by a default on the
  // way through the scene shows up in the comparison below.
  mover.animatorPosition = JsAnimatorPosition{TypeMoveTransform::Move_Horizontal_To_Right, true, 2.5f, 1.5f, true};
  moving.listItem.push_back(mover);
  JsItemData carrier;
  carrier.type = TypeItem::Special_Item;
  carrier.typeSpecialItem = TypeSpecialItem::Freeze;
  carrier.localPosition = {-1, 0.5f, 0};
  carrier.animatorPosition = JsAnimatorPosition{};
  moving.listItem.push_back(carrier);
  f.SetLevels({Level("A"), moving});

  const JsLevelData before = Level("scene", 3);
  f.tool->LoadItemByListItem(before);
  f.tool->nameLevel = "Level";
  // Positions are counted from 0 in calls and from 1 in the text for the designer: index 1 is
  // shown as "Edit Level: 2".
  ASSERT_TRUE(f.tool->LoadLevelToScene(1));
  EXPECT_EQ(f.tool->text, "Edit Level: 2");
  EXPECT_EQ(f.tool->indexLevelEditing, 1);
  EXPECT_EQ(f.tool->nameLevel, "Moving");
  // Time runs: movers, flips and swings would carry the objects away from what the file says.
  f.w.StepSeconds(2);
  // The comparison is exact, with no tolerance. Two seconds are longer than the barrier's 1.5
  // second move, so a mover that ran at all would not be at its saved position with its saved
  // data.
  EXPECT_EQ(f.tool->GetListItemInScene(), moving.listItem);

  // Going back uses up the snapshot: the scene, name and boss type return, oldLevel is emptied,
  // and no position is left to save over.
  f.tool->BackButton();
  EXPECT_EQ(f.tool->text, "None Level - Not save");
  EXPECT_EQ(f.tool->indexLevelEditing, -1);
  EXPECT_FALSE(f.tool->oldLevel);
  EXPECT_EQ(f.tool->GetListItemInScene(), before.listItem);
  EXPECT_EQ(f.tool->nameLevel, "Level2");  // the snapshot's name: the base name and the count
  EXPECT_EQ(f.tool->typeLevel, TypeBoss::Normal);

  // Viewing also puts a level in the scene, but leaves indexLevelEditing at -1, so the viewed
  // level does not become the one being edited.
  ASSERT_TRUE(f.tool->ViewLevel(0));
  EXPECT_EQ(f.tool->text, "View Level: 1");
  EXPECT_EQ(f.tool->indexLevelEditing, -1);
}

// The list holds handles to records, and a duplicate is a second handle to the same record. A
// change made through one position therefore shows at the other until one of them gets a record of
// its own. The "-d" marks are kept as positions, apart from the records, so they do not move when
// the list does.
TEST(ToolCreateLevel, DuplicatesShareOneRecordAndTheirMarksArePlainPositions) {
  EditorFixture f;
  f.SetLevels({Level("A"), Level("B"), Level("C")});
  f.tool->nameLevel = "Level";
  ASSERT_TRUE(f.tool->DuplecateLevel(1));
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"A", "Level2", "Level2", "C"}));
  // Compares the handles themselves, not the contents: two equal but separate records would fail
  // here.
  EXPECT_EQ(f.tool->listLevel[1], f.tool->listLevel[2]);
  EXPECT_EQ(f.tool->GetNamesLevel(), (std::vector<std::string>{"1", "2", "3-d", "4"}));

  ASSERT_TRUE(f.tool->DeleteLevel(0));
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Level2", "Level2", "C"}));
  EXPECT_EQ(f.tool->GetNamesLevel(), (std::vector<std::string>{"1", "2", "3-d"}));  // the mark now labels C

  // Renaming all: the shared record ends with the later position's name, and the file is written.
  ASSERT_TRUE(f.tool->RenameAllLevel());
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Level2", "Level2", "Level3"}));
  // The shared record is written once for each position that holds it, so three positions give
  // three levels in the file.
  EXPECT_EQ(LevelDataFile::Parse(ReadFile(f.file()), f.file()).data.size(), 3u);

  // Saving over one of the two positions gives it a record of its own.
  f.SetLevels({Level("A"), Level("B")});
  ASSERT_TRUE(f.tool->DuplecateLevel(0));
  f.tool->LoadItemByListItem(Level("new", 1));
  // Positions 0 and 1 share A's record here. The save must put a new record at position 1; writing
  // into the shared one would change level 0 as well, which the last check would catch.
  ASSERT_TRUE(f.tool->SaveLevelByIndex(1));
  EXPECT_NE(f.tool->listLevel[0], f.tool->listLevel[1]);
  EXPECT_EQ(f.tool->listLevel[0]->listItem, Level("A").listItem);
}

// Stars count the bonus too: the second level has 4 stars and a bonus of 10, shown as "Star 14",
// and with the first level's 3 the total is 17. The total of lives, 7, is five more than the two
// lives shown in the labels. Both totals are checked in each mode because the mode may change the
// labels but not the sums.
TEST(ToolCreateLevel, LabelsAndTotalsFollowTheViewMode) {
  EditorFixture f;
  JsLevelData second = Level("Boss", 4, 1, 10);
  second.typeBoss = TypeBoss::Boss1_Normal;
  f.SetLevels({Level("First", 3, 1), second});
  struct Case {
    ToolCreateLevel::ModeViewLevel mode;
    std::vector<std::string> labels;
  };
  for (const Case& c : {Case{ToolCreateLevel::ModeViewLevel::Normal, {"1", "2 Boss"}},
                        Case{ToolCreateLevel::ModeViewLevel::Star, {"Star 3", "Star 14 Boss"}},
                        Case{ToolCreateLevel::ModeViewLevel::Live, {"Live 1", "Live 1 Boss"}},
                        Case{ToolCreateLevel::ModeViewLevel::Special, {"Special 0", "Special 0 Boss"}}}) {
    f.tool->SetModeViewLevel(c.mode);
    EXPECT_EQ(f.tool->GetNamesLevel(), c.labels) << ToolCreateLevel::ModeName(c.mode);
    EXPECT_EQ(f.tool->totalCountStar, 17);
    EXPECT_EQ(f.tool->totalCountLive, 7);
  }
}

TEST(ToolCreateLevel, SwappingExchangesTwoRecordsInMemoryOnly) {
  EditorFixture f;
  f.SetLevels({Level("A"), Level("B"), Level("C"), Level("D"), Level("E")});
  // The file is written before the swap so there is something to compare with; the swap must leave
  // it as it was until the list is saved.
  ASSERT_TRUE(f.tool->WriteFile());
  const std::string written = ReadFile(f.file());
  f.tool->SaveIndexToMove1(1);
  f.tool->SaveIndexToMove2(4);
  // The two stored positions count from 0, so 1 and 4 exchange B and E while the levels between
  // them stay where they are.
  ASSERT_TRUE(f.tool->StartSwap2Level());
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"A", "E", "C", "D", "B"}));
  EXPECT_EQ(ReadFile(f.file()), written);
  f.tool->ClearIndexToMove();
  EXPECT_EQ(f.tool->index1, -1);
  EXPECT_EQ(f.tool->index2, -1);
}

// Positions the designer types are checked: a refused one says why and changes nothing.
TEST(ToolCreateLevel, PositionsOutOfRangeAreRefusedAndChangeNothing) {
  // With three levels the valid positions are 0 to 2, so 3 is the first one past the end. Items
  // are placed in the scene as well, so that an operation which cleared it before refusing would
  // be noticed.
  EditorFixture f;
  f.SetLevels({Level("A"), Level("B", 1), Level("C")});
  f.tool->LoadItemByListItem(Level("scene", 2));
  ASSERT_TRUE(f.tool->WriteFile());
  const ToolCreateLevel::State before = f.tool->Capture();
  const std::string file = ReadFile(f.file());
  struct Case {
    const char* what;
    std::function<bool(ToolCreateLevel&)> run;
  };
  const Case cases[] = {
      {"load 3 of 3", [](ToolCreateLevel& t) { return t.LoadLevelToScene(3); }},
      {"view -1", [](ToolCreateLevel& t) { return t.ViewLevel(-1); }},
      {"delete 7", [](ToolCreateLevel& t) { return t.DeleteLevel(7); }},
      {"duplicate -2", [](ToolCreateLevel& t) { return t.DuplecateLevel(-2); }},
      {"save over 3", [](ToolCreateLevel& t) { return t.SaveLevelByIndex(3); }},
      {"swap unset", [](ToolCreateLevel& t) { return t.StartSwap2Level(); }},
      {"swap 0 and unset",
       [](ToolCreateLevel& t) {
         // The fields are set directly, one valid and one unset. Each of the two positions has to
         // be checked, since a good first one says nothing about the second.
         t.index1 = 0;
         t.index2 = -1;
         return t.StartSwap2Level();
       }},
      {"swap 5 and 0",
       [](ToolCreateLevel& t) {
         t.index1 = 5;
         t.index2 = 0;
         return t.StartSwap2Level();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied before each case, so the message found afterwards was written by this operation and
    // not left by the one before.
    f.tool->text.clear();
    EXPECT_FALSE(c.run(*f.tool));
    EXPECT_NE(f.tool->text.find("nothing changed"), std::string::npos) << f.tool->text;
    // The swap cases change these fields themselves. Setting both back to -1 before the comparison
    // leaves just the operation's own effect to compare, and lets the next case start unset.
    f.tool->index1 = f.tool->index2 = -1;
    EXPECT_TRUE(f.tool->Capture() == before);
  }
  EXPECT_EQ(ReadFile(f.file()), file);
  // A number with no template gives a null pointer, and the count below shows that no half-made
  // object stays in the scene.
  EXPECT_EQ(f.tool->CreateNewObjectItemByType(99), nullptr);
  EXPECT_EQ(f.tool->ItemsInScene().size(), before.scene.size());
}

TEST(ToolCreateLevel, APlacedTemplateIsSavedWithItsKindAndPose) {
  EditorFixture f;
  const auto names = f.tool->GetNameAllItem();
  const auto star = std::find(names.begin(), names.end(), "Star");
  ASSERT_NE(star, names.end());
  // The position of a name in GetNameAllItem is the number CreateNewObjectItemByType takes, so the
  // template is looked up by name and the test does not depend on the order.
  engine::GameObject* object = f.tool->CreateNewObjectItemByType(static_cast<int>(star - names.begin()));
  ASSERT_NE(object, nullptr);
  object->transform().SetLocalPosition({2.5f, 1, 0});
  const auto items = f.tool->GetListItemInScene();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].type, TypeItem::Star);
  EXPECT_EQ(items[0].localPosition, (engine::Vector3{2.5f, 1, 0}));
  // An object placed from the Star template reads back with a default movement rather than none at
  // all.
  EXPECT_EQ(items[0].animatorPosition, JsAnimatorPosition{});
}

// --- the file ------------------------------------------------------------------------------

TEST(ToolCreateLevelFile, LoadingAndSavingTheShippedFileGivesTheSameBytes) {
  // Parsing and writing must be exact inverses for the shipped levels, down to spacing and number
  // format, otherwise saving one level would alter the text of all the others. The texts are
  // compared inside EXPECT_TRUE, so a mismatch does not print two whole files.
  EditorFixture f;
  const std::string shipped = ReadFile(engine::Resources::PathOf("MainGame/data.json"));
  WriteFile(f.file(), shipped);
  ASSERT_TRUE(f.tool->LoadJson());
  EXPECT_EQ(f.tool->listLevel.size(), 45u);
  ASSERT_TRUE(f.tool->WriteFile());
  EXPECT_TRUE(ReadFile(f.file()) == shipped);
  EXPECT_TRUE(ReadFile(f.file() + ".bak") == shipped);  // the previous file, kept
}

TEST(ToolCreateLevelFile, AMissingFileChangesNothing) {
  EditorFixture f;
  // SetLevels fills the list in memory without writing a file, so the load finds nothing and must
  // leave the list alone.
  f.SetLevels({Level("A")});
  EXPECT_FALSE(f.tool->LoadJson());
  EXPECT_EQ(f.Names(), std::vector<std::string>{"A"});
  EXPECT_NE(f.tool->text.find("No level file"), std::string::npos);
}

TEST(ToolCreateLevelFile, AFileThatDoesNotParseIsShownKeptAndOnlyReplacedWhenConfirmed) {
  EditorFixture f;
  // The doubled comma is on the second line of the text, which is why the message is expected to
  // contain the file name followed by ":2:".
  const std::string broken = "{\"data\": [\n  {\"typeBoss\": 0, \"name\": \"A\",, }\n]}";
  WriteFile(f.file(), broken);
  f.SetLevels({Level("Kept")});
  EXPECT_FALSE(f.tool->LoadJson());
  EXPECT_EQ(f.Names(), std::vector<std::string>{"Kept"});
  EXPECT_NE(f.tool->text.find(f.file() + ":2:"), std::string::npos) << f.tool->text;  // file and line
  // The failed load sets a guard that blocks writing, because the list in memory did not come from
  // this file and would replace work that can still be repaired by hand.
  EXPECT_TRUE(f.tool->fileGuarded());

  // Every way of writing asks first.
  EXPECT_FALSE(f.tool->WriteFile());
  EXPECT_FALSE(f.tool->SaveToJson(true, -1));
  EXPECT_FALSE(f.tool->RenameAllLevel());
  EXPECT_EQ(ReadFile(f.file()), broken);
  EXPECT_NE(f.tool->text.find("Confirm"), std::string::npos) << f.tool->text;

  // Confirming lifts the guard for the write that follows. The unreadable text still goes to the
  // .bak file first, so even a confirmed overwrite loses nothing.
  f.tool->ConfirmOverwrite();
  ASSERT_TRUE(f.tool->WriteFile());
  EXPECT_EQ(LevelDataFile::Parse(ReadFile(f.file()), f.file()).data, f.tool->Levels());
  EXPECT_EQ(ReadFile(f.file() + ".bak"), broken);
  EXPECT_FALSE(f.tool->fileGuarded());
}

TEST(ToolCreateLevelFile, AFailedWriteLeavesTheFileAndKeepsTheLevelsInMemory) {
  struct Case {
    const char* what;
    std::function<void(const std::string& file)> block;
  };
  const Case cases[] = {
      {"the backup cannot be written", [](const std::string& file) { fs::create_directories(file + ".bak/x"); }},
      {"the file is a folder",
       [](const std::string& file) {
         // The file is removed first because a folder cannot be created below a path that is a
         // regular file. The inner "x" keeps the new folder from being empty, so it cannot simply
         // be removed or replaced.
         fs::remove(file);
         fs::create_directories(file + "/x");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorFixture f;
    f.SetLevels({Level("A")});
    ASSERT_TRUE(f.tool->WriteFile());
    c.block(f.file());
    // In the second case the path is now a folder and has no bytes to read, so the content is
    // compared only where a regular file is left.
    const bool wasFile = fs::is_regular_file(f.file());
    const std::string before = wasFile ? ReadFile(f.file()) : "";
    f.tool->LoadItemByListItem(Level("scene", 1));
    EXPECT_FALSE(f.tool->SaveToJson(true, -1));
    // rfind with start 0 can match only at the beginning, so this checks that the message starts
    // with "Not saved".
    EXPECT_EQ(f.tool->text.rfind("Not saved", 0), 0u) << f.tool->text;
    EXPECT_EQ(f.tool->listLevel.size(), 2u);  // the new level stays in the editor
    if (wasFile) EXPECT_EQ(ReadFile(f.file()), before);
  }
  // A folder that cannot be made.
  EditorFixture f;
  // A regular file stands where a parent folder is needed, so "blocker/levels" cannot be created
  // and the write fails before there is any level file.
  WriteFile(engine::Files::Combine(f.dir.path(), "blocker"), "a file");
  f.tool->path = engine::Files::Combine(f.dir.path(), "blocker/levels");
  f.SetLevels({Level("A")});
  EXPECT_FALSE(f.tool->WriteFile());
  EXPECT_EQ(f.tool->text.rfind("Not saved", 0), 0u) << f.tool->text;
}

TEST(ToolCreateLevelFile, AnEmptyListIsNotWritten) {
  EditorFixture f;
  f.SetLevels({Level("A")});
  ASSERT_TRUE(f.tool->WriteFile());
  const std::string before = ReadFile(f.file());
  // Deleting the last level is allowed in memory; it is the write that refuses an empty list, so
  // the file keeps its one level.
  ASSERT_TRUE(f.tool->DeleteLevel(0));
  EXPECT_FALSE(f.tool->WriteFile());
  EXPECT_EQ(ReadFile(f.file()), before);
}

// --- state for undo and the play-test -------------------------------------------------------

TEST(ToolCreateLevel, CaptureAndRestoreBringBackListSceneAndSharing) {
  // A restored state must bring back more than equal contents: positions 1 and 2 have to hold the
  // same record again, or a later change through one would no longer reach the other.
  EditorFixture f;
  f.SetLevels({Level("A"), Level("B", 2)});
  ASSERT_TRUE(f.tool->DuplecateLevel(1));
  f.tool->LoadItemByListItem(Level("scene", 3));
  const ToolCreateLevel::State state = f.tool->Capture();
  ASSERT_TRUE(f.tool->DeleteLevel(0));
  f.tool->RemoveAllItemInScene();
  f.tool->Restore(state);
  EXPECT_TRUE(f.tool->Capture() == state);
  EXPECT_EQ(f.tool->listLevel[1], f.tool->listLevel[2]);  // still one record
  // Renaming puts new records in the list: what was captured keeps its names.
  ASSERT_TRUE(f.tool->RenameAllLevel());
  EXPECT_EQ(f.tool->listLevel[1], f.tool->listLevel[2]);
  // The base name is "scene", taken from the level last loaded into the scene. The shared record
  // is at the second and third positions, and the later one decides, giving "scene3".
  EXPECT_EQ(f.tool->listLevel[1]->name, "scene3");
  EXPECT_EQ(state.listLevel[1]->name, "Level2");
}

}  // namespace
}  // namespace quillbox

namespace quillbox {
namespace {

using editor_test::EditorFixture;
using editor_test::Level;
using editor_test::ReadFile;
using editor_test::WriteFile;

// Operations on the whole list while a level with unsaved edits is in the scene: the scene keeps
// them, and the level it came from is still the one a save over writes.
TEST(ToolCreateLevel, WholeListOperationsKeepTheSceneAndTheLevelItCameFrom) {
  struct Case {
    const char* what;
    std::function<void(ToolCreateLevel&)> operate;
    int editingAfter;  // -1: the level in the scene is gone from the list
  };
  // The level being edited is at index 2, and the expected index follows the list: deleting level
  // 0 moves it to 1, duplicating level 1 inserts a copy before it and moves it to 3, and swapping
  // 2 with 5 takes it to 5. Operations behind it leave it at 2.
  const std::vector<Case> cases = {
      {"delete a later level", [](ToolCreateLevel& t) { t.DeleteLevel(4); }, 2},
      {"delete an earlier level", [](ToolCreateLevel& t) { t.DeleteLevel(0); }, 1},
      {"delete the level itself", [](ToolCreateLevel& t) { t.DeleteLevel(2); }, -1},
      {"duplicate an earlier level", [](ToolCreateLevel& t) { t.DuplecateLevel(1); }, 3},
      {"duplicate a later level", [](ToolCreateLevel& t) { t.DuplecateLevel(3); }, 2},
      {"swap it away",
       [](ToolCreateLevel& t) {
         t.SaveIndexToMove1(2);
         t.SaveIndexToMove2(5);
         t.StartSwap2Level();
       },
       5},
      {"swap two others",
       [](ToolCreateLevel& t) {
         t.SaveIndexToMove1(0);
         t.SaveIndexToMove2(4);
         t.StartSwap2Level();
       },
       2},
      {"rename all", [](ToolCreateLevel& t) { t.RenameAllLevel(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorFixture f;
    f.SetLevels({Level("A"), Level("B"), Level("C", 1), Level("D"), Level("E"), Level("F")});
    ASSERT_TRUE(f.tool->LoadLevelToScene(2));
    JsItemData star;
    star.localPosition = {3, 1, 0};
    // The star goes into the scene only, so from here the scene and the record at index 2 differ.
    // That is the unsaved edit each operation must keep.
    ASSERT_NE(f.tool->CreateItem(star), nullptr);
    const std::vector<JsItemData> scene = f.tool->GetListItemInScene();
    const std::vector<JsItemData> edited = f.tool->listLevel[2]->listItem;  // the only level with a star

    c.operate(*f.tool);
    EXPECT_EQ(f.tool->GetListItemInScene(), scene) << "the scene's edits are kept";
    EXPECT_EQ(f.tool->indexLevelEditing, c.editingAfter);
    if (c.editingAfter < 0) continue;
    EXPECT_EQ(f.tool->listLevel[static_cast<size_t>(c.editingAfter)]->listItem, edited);
    // Read after the operation, so when all levels are renamed the save is expected to write the
    // level's new name, not the one it was loaded under.
    const std::vector<std::string> names = f.Names();
    ASSERT_TRUE(f.tool->SaveLevelByIndex(c.editingAfter));
    const std::vector<JsLevelData> saved = LevelDataFile::Parse(ReadFile(f.file()), f.file()).data;
    for (size_t i = 0; i < saved.size(); ++i) {
      if (static_cast<int>(i) == c.editingAfter) {
        EXPECT_EQ(saved[i].listItem, scene);
        EXPECT_EQ(saved[i].name, names[i]);
      } else {
        EXPECT_EQ(saved[i].name, names[i]) << "level " << i + 1 << " was not the one saved over";
      }
    }
  }
}

// Saving over one level gives back every other level of the file as the file held it: values its
// kind has no use for, a movement left out (the template's), a number's own spelling.
TEST(ToolCreateLevelFile, SavingOneLevelKeepsEveryOtherLevelsBytes) {
  EditorFixture f;
  // The text holds what a plain rewrite would lose: -3.50 with its final zero, a special item kind
  // on an item of type 0, and items with fields left out. It can come back unchanged only if the
  // original text of an unedited level is kept.
  const std::string untouched =
      R"({"typeBoss":0,"name":"Odd","listItem":[{"type":3,"typeSpecialItem":0,"localPosition":{"x":0,"y":-3.50,"z":0},)"
      R"("animatorPosition":{"type":2,"isMoveByTween":true,"delta":2.5,"timeToMove":1.6,"flipAtFirstTime":false}},)"
      R"({"type":0,"typeSpecialItem":3,"localPosition":{"x":1,"y":0,"z":0}},)"
      R"({"type":5,"localPosition":{"x":-2,"y":-1,"z":0}}],"scoreBonus":0})";
  const JsLevelData plain = Level("Plain", 2);
  const std::string plainText = LevelDataFile::Write(JsAllDataLevel({plain}));
  // Cuts the bare level out of the written list: the opening {"data":[ is 9 characters and the
  // closing ]} is 2, so 11 characters go in all.
  const std::string plainLevel = plainText.substr(9, plainText.size() - 11);
  // The same odd level stands before and after the edited one, so both the text ahead of the
  // change and the text behind it are checked.
  const std::string file = "{\"data\":[" + untouched + "," + plainLevel + "," + untouched + "]}";
  WriteFile(f.file(), file);
  ASSERT_TRUE(f.tool->LoadJson());
  ASSERT_TRUE(f.tool->WriteFile());
  EXPECT_EQ(ReadFile(f.file()), file) << "read and written unchanged";

  ASSERT_TRUE(f.tool->LoadLevelToScene(1));
  JsItemData star;
  star.localPosition = {3, 1, 0};
  f.tool->CreateItem(star);
  ASSERT_TRUE(f.tool->SaveLevelByIndex(1));
  const std::string saved = ReadFile(f.file());
  ASSERT_EQ(saved.rfind("{\"data\":[" + untouched + ",", 0), 0u) << saved;
  EXPECT_EQ(saved.substr(saved.size() - untouched.size() - 2), untouched + "]}");
  EXPECT_EQ(LevelDataFile::Parse(saved, "s").data[1].listItem.size(), plain.listItem.size() + 1);
}

TEST(ToolCreateLevelFile, LeftoversOfCutShortSavesBesideTheFileGoAndNothingElse) {
  EditorFixture f;
  const std::string dir = f.dir.path();
  // A leftover is a dot, the level file's name, optionally .bak or .unsaved, then .tmp- and six
  // characters. Each name in the second list breaks one part of that: another file's name, five
  // characters instead of six, no leading dot, or something after the six.
  const std::vector<std::string> leftovers = {".data.json.tmp-a1B2c3", ".data.json.bak.tmp-Zz09xy",
                                              ".data.json.unsaved.tmp-000000"};
  const std::vector<std::string> others = {".other.json.tmp-a1B2c3", ".data.json.tmp-short", "data.json.tmp-a1B2c3",
                                           ".data.json.tmp-a1B2c3.txt"};
  for (const auto& name : leftovers) WriteFile(engine::Files::Combine(dir, name), "x");
  for (const auto& name : others) WriteFile(engine::Files::Combine(dir, name), "x");
  std::vector<std::string> expected = leftovers;
  // The removed names are returned sorted and without their folder, so the .bak one comes first
  // here.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(f.tool->RemoveLeftoverTemporaries(), expected);
  for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(engine::Files::Combine(dir, name))) << name;
  for (const auto& name : others) EXPECT_TRUE(fs::exists(engine::Files::Combine(dir, name))) << name;
}

}  // namespace
}  // namespace quillbox

namespace quillbox {
namespace {

// Each undo step holds the records its edit replaced, not the list: undo and redo of every kind
// of edit give back the state before and after, and a step's size follows the edit.
TEST(EditHistory, StepsHoldTheChangeAndUndoAndRedoGiveBackEachState) {
  struct Case {
    const char* what;
    std::function<void(ToolCreateLevel&)> edit;
    size_t stepRecords;   // records the step holds, removed and inserted
    bool unsaved = true;  // the file lacks the edit
  };
  // The counts are records taken out plus records put in. A delete is one out; a duplicate is one
  // out and two in, since the copied level is renamed too; swapping neighbours is two out and two
  // in. Placing an object or loading a level changes the scene alone, so the step holds no
  // records.
  const std::vector<Case> cases = {
      {"place an object", [](ToolCreateLevel& t) { t.CreateItem(JsItemData{}); }, 0},
      {"delete a level", [](ToolCreateLevel& t) { t.DeleteLevel(40); }, 1},
      {"duplicate a level", [](ToolCreateLevel& t) { t.DuplecateLevel(7); }, 3},
      {"swap two levels",
       [](ToolCreateLevel& t) {
         t.SaveIndexToMove1(3);
         t.SaveIndexToMove2(4);
         t.StartSwap2Level();
       },
       4},
      {"edit a level", [](ToolCreateLevel& t) { t.LoadLevelToScene(9); }, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorFixture f;
    std::vector<JsLevelData> levels;
    for (int i = 0; i < 50; ++i) levels.push_back(Level("L" + std::to_string(i), i % 3));
    f.SetLevels(levels);
    EditHistory history(*f.tool);
    // Tells the history which list the file holds. unsaved() is judged against it, so undoing back
    // to this list counts as saved again, and loading a level, which leaves the list alone, does
    // not count as an unsaved edit.
    history.SetInFile(f.tool->listLevel);
    const ToolCreateLevel::State before = f.tool->Capture();
    history.Edit([&] { c.edit(*f.tool); });
    ASSERT_EQ(history.undo().size(), 1u);
    const EditHistory::Step& step = history.undo().back();
    EXPECT_EQ(step.removed.size() + step.inserted.size(), c.stepRecords);
    EXPECT_TRUE(step.before.listLevel.empty() && step.after.listLevel.empty()) << "no copy of the list";
    const ToolCreateLevel::State after = f.tool->Capture();
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(f.tool->Capture() == before);
    EXPECT_FALSE(history.unsaved());
    ASSERT_TRUE(history.Redo());
    EXPECT_TRUE(f.tool->Capture() == after);
    EXPECT_EQ(history.unsaved(), c.unsaved);
  }
}

}  // namespace
}  // namespace quillbox
