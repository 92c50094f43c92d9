// The start scene's menus on the real scene: what the saved energy buys, the wheel's draw and
// its lock before the spin, the two-item limit of the inventory, the badges, the back key.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "gameplay/notification_component.h"
#include "menus/conten_size_area.h"
#include "menus/item_scroll_inventory.h"
#include "menus/menu_daily_rewards.h"
#include "menus/menu_inventory.h"
#include "menus/menu_upgrade_wapons.h"
#include "menus/menu_wapons.h"
#include "menus/mini_popup_skill_item.h"
#include "menus/wapons_handle.h"
#include "popups/popup_base.h"
#include "start_fixture.h"

namespace quillbox::menus_test {
namespace {

// Drives the start scene the way a player would: a test opens it over a save it describes, taps
// objects by their path in the scene, then reads the components, the run state and in one case the
// saved file. The paths below go to the fixture's Find, Get, Shown and Click. Open has to come
// first, since it creates the DataManager behind `data` and loads the scene that the paths name.
// The wheel's draw and the centred row need no scene, so those tests build their objects by hand.
constexpr const char* WEAPONS = "Canvas/WeaponsGroup/Weapons";
constexpr const char* SKILLS = "Canvas/SkillsGroup/Skills";
constexpr const char* SWORD = "Canvas/MenuWapons/Panel/List/Grid/SWORD_WOOD";
constexpr const char* UPGRADE = "Canvas/MenuWapons/Panel/Upgrade";
constexpr const char* INVENTORY = "Canvas/MenuInventory";
constexpr const char* GRID = "Canvas/MenuInventory/Panel/Grid/";
constexpr const char* WHEEL = "Canvas/MenuDailyRewards";

// A wooden sword whose ladder is Dame_0 (free) then one step of `cost`, in a table of its own.
WaponsHandle TwoStepSword(std::int32_t cost) {
  DataOneWapons sword;
  sword.name = "Test Sword";
  sword.typeWapons = TypeWapons::SWORD_WOOD;
  sword.image = "sprites/weapon_sword_wood_hand.svg";
  // The damage goes from 10 to 13, which is where the panel's "+3" comes from, and the two steps
  // are what it counts as "LEVEL 1/2".
  sword.currenDame.listDameUpgrade = {{TypeDameUpgrade::Dame_0, 0, 10}, {TypeDameUpgrade::Dame_1, cost, 13}};
  auto table = std::make_shared<DataWaponsAsset>();
  table->listDataWapons = {sword};
  // The asset takes the shared pointer to the table, so the table outlives this function for as
  // long as the asset is held.
  return WaponsHandle(engine::Asset<DataWaponsAsset>("test/TwoStepSword", table), sword.typeWapons);
}

// --- weapons and upgrades ---------------------------------------------------------------------

TEST_F(StartSceneTest, TheBuyButtonReactsOnlyWhenTheSavedEnergyIsAboveThePrice) {
  Open();
  ASSERT_TRUE(Click(WEAPONS));
  ASSERT_TRUE(Click(SWORD));
  auto* panel = Get<MenuUpgradeWapons>(UPGRADE);
  ASSERT_NE(panel, nullptr);
  const WaponsHandle sword = TwoStepSword(120);
  const DataWaponsUnlock owned{TypeWapons::SWORD_WOOD, TypeDameUpgrade::Dame_0};
  // The price has to be exceeded, not just met: 120 energy for a price of 120 is still refused,
  // and 121 is the first balance that reacts.
  for (const auto& [energy, reacts] :
       std::vector<std::tuple<int, bool>>{{0, false}, {119, false}, {120, false}, {121, true}}) {
    // The balance is set before the panel is filled, so that SetUpdata judges the price against
    // this pass's energy.
    data->SetTotalEnergy(energy);
    panel->SetUpdata(sword, owned, nullptr);
    EXPECT_EQ(panel->CanBuy(), reacts) << energy << " energy for a price of 120";
    const auto* group = panel->btnOk->GetComponent<engine::CanvasGroup>();
    // The button stays in place when the upgrade is too dear; it is dimmed through its CanvasGroup
    // instead of being hidden.
    EXPECT_FLOAT_EQ(group->alpha, reacts ? 1.0f : MenuUpgradeWapons::DISABLED_OPACITY) << energy;
    EXPECT_EQ(panel->textMoney->text, "120");
    EXPECT_EQ(panel->levelText->text, "LEVEL 1/2");
    EXPECT_EQ(panel->DesUpdate->text, "Increased damage +3");
  }
}

// The purchase runs through the real Buy and Cancel buttons, with 121 energy for a price of 120:
// just enough under the rule that the balance must be above the price.
TEST_F(StartSceneTest, BuyingTheLastLevelShowsMaxLevelAndCancelReportsIt) {
  Open({.energy = 121});
  ASSERT_TRUE(Click(WEAPONS));
  ASSERT_TRUE(Click(SWORD));
  auto* panel = Get<MenuUpgradeWapons>(UPGRADE);
  std::vector<bool> reported;
  // The weapon's table lives no longer than the panel holds it.
  panel->SetUpdata(TwoStepSword(120), *data->player().GetDataUnlock(TypeWapons::SWORD_WOOD),
                   engine::Callback<bool>::Unguarded([&](bool isMax) { reported.push_back(isMax); }));
  ASSERT_TRUE(Click(std::string(UPGRADE) + "/Buy"));
  // 121 - 120 leaves 1.
  EXPECT_EQ(data->TotalEnergy(), 1);
  EXPECT_EQ(data->player().currentTypeDameUpgrade, TypeDameUpgrade::Dame_1);
  EXPECT_EQ(panel->levelText->text, "MAX LEVEL");
  EXPECT_EQ(panel->DesUpdate->text, "MAX LEVEL");
  // The second of two steps is now owned, so there is nothing left to buy and the button goes away
  // rather than dimming.
  EXPECT_FALSE(Shown(std::string(UPGRADE) + "/Buy"));
  EXPECT_TRUE(reported.empty()) << "the panel reports when it closes";
  ASSERT_TRUE(Click(std::string(UPGRADE) + "/Cancel"));
  // One report in total, with true for the last level; a second call, or one made at the purchase,
  // would make the vector differ.
  EXPECT_EQ(reported, std::vector<bool>{true});
  EXPECT_FALSE(Shown(UPGRADE));
  // The saved file holds the purchase.
  const auto loaded = SaveGameFile::Load(dir.path(), std::string(kGameVersion), data->dataWapons.get());
  // Read back from disk, not from `data`, so a purchase kept in memory alone would fail here.
  // Index 0 is the wooden sword, the one weapon a new save owns.
  EXPECT_EQ(loaded.record.Energy, 1);
  EXPECT_EQ(loaded.record.player.listWaponUnlock.at(0).currentTypeDameUpdate, TypeDameUpgrade::Dame_1);
}

// Uses the shipped price table: the first upgrade costs 100 and leaves 50 of 150, too little for
// the next at 250. The entry in the list behind the panel has to notice this once the panel is
// closed.
TEST_F(StartSceneTest, AnEntryStopsItsAttentionWhenNoUpgradeIsAffordableAnyMore) {
  Open({.energy = 150});
  ASSERT_TRUE(Click(WEAPONS));
  ASSERT_TRUE(Click(SWORD));
  ASSERT_TRUE(Click(std::string(UPGRADE) + "/Buy"));  // 100 of 150: the next step, 250, is out of reach
  ASSERT_TRUE(Click(std::string(UPGRADE) + "/Cancel"));
  auto* attention = Find(std::string(SWORD) + "/Upgrade")->GetComponent<engine::Animation>();
  ASSERT_NE(attention, nullptr);
  // The component stays on the entry and is switched off, so the test asks for its enabled state
  // and not for its absence.
  EXPECT_FALSE(attention->enabled());
  EXPECT_EQ(Get<engine::Text>(std::string(SWORD) + "/Level")->text, "LEVEL 2/6");
}

// --- daily wheel ------------------------------------------------------------------------------

TEST(DailyWheel, ARollFallsInTheWedgeOfItsBounds) {
  // The shares are read from a wheel built without a game object; WedgeOfRoll needs nothing but
  // the list and the roll.
  const MenuDailyRewards defaults;
  // The rolls sit on both sides of the borders: 39 is the last of wedge 0 and 40 the first of
  // wedge 1, 57 and 58 part wedges 1 and 2. Wedge 7 gets just 98 and 99. Rolls outside 0 to 99,
  // here 100 and -1, fall back to wedge 0.
  for (const auto& [roll, wedge] : std::vector<std::tuple<int, int>>{
           {0, 0}, {39, 0}, {40, 1}, {57, 1}, {58, 2}, {87, 4}, {88, 5}, {97, 6}, {98, 7}, {99, 7}, {100, 0}, {-1, 0}})
    EXPECT_EQ(MenuDailyRewards::WedgeOfRoll(defaults.listPercent, roll), wedge) << "roll " << roll;
}

// Works back from the final rotation to the wedge under it, so the reward paid and the place where
// the wheel stops cannot drift apart.
TEST(DailyWheel, TheDrawLandsInsideItsWedgeClearOfTheBorders) {
  MenuDailyRewards wheel;
  for (int i = 0; i < 8; ++i)
    wheel.listPeace.push_back(MenuDailyRewards::PeaceOf(i, wheel.listReward[static_cast<size_t>(i)]));
  // Wedges are 45 degrees wide, so the last one starts at 7 * 45 = 315; its landing range runs
  // from 2 to 39 degrees past that start, 317 to 354.
  EXPECT_EQ(wheel.listPeace[7].minEule, 317);
  EXPECT_EQ(wheel.listPeace[7].maxEule, 354);
  // A fixed seed makes the 400 draws the same in each run, so a failure can be repeated.
  engine::Random::InitState(11);
  for (int draw = 0; draw < 400; ++draw) {
    wheel.RandomEulerAngel();
    // The rotation is negative and includes the full turns of the spin. Taking those off and
    // flipping the sign leaves the angle within one turn: a degree of -FULL_TURNS_DEGREES - 100
    // gives 100, which is wedge 100 / 45 = 2.
    const int angle = static_cast<int>(-MenuDailyRewards::FULL_TURNS_DEGREES - wheel.degree);
    const int wedge = angle / 45;
    ASSERT_EQ(wheel.reward, wheel.listReward[static_cast<size_t>(wedge)]) << "angle " << angle;
    ASSERT_GE(angle, 2 + 45 * wedge);
    // The upper bound is excluded: wedge 2 allows 92 to 128. An angle of 130 would still divide to
    // wedge 2 but lie too near its border with wedge 3.
    ASSERT_LT(angle, 39 + 45 * wedge);
  }
}

// The loop ends on the 24-hour case, and the rest of the test goes on with the wheel which that
// case left open.
TEST_F(StartSceneTest, TheWheelOpensAfterAWholeDayAndCannotBeLeftBeforeItsSpin) {
  for (const auto& [hours, opens] : std::vector<std::tuple<int, bool>>{{23, false}, {24, true}}) {
    Open({.spinAgo = std::chrono::hours(hours)});
    EXPECT_EQ(Shown(WHEEL), opens) << hours << " hours after the last spin";
  }
  // Taken after the loop because the second Open loads the scene again; a pointer from the first
  // pass would belong to the earlier scene.
  auto* wheel = Get<MenuDailyRewards>(WHEEL);
  // The reward is drawn at random, so the balance is noted now and compared with the wheel's own
  // reward at the end.
  const std::int32_t before = data->TotalEnergy();
  Back();
  EXPECT_TRUE(Shown(WHEEL)) << "back before the spin";
  // The wheel swallows the press: it neither closes nor lets the key through to quit the game.
  EXPECT_FALSE(w->quitRequested());
  ASSERT_TRUE(Click(std::string(WHEEL) + "/Spin"));
  // Half a second is in the middle of the spin; the 1.7 seconds further down bring the total to
  // about 2.2, after which the wheel is done.
  w.StepSeconds(0.5f);
  Back();
  EXPECT_TRUE(Shown(WHEEL)) << "back during the spin";
  EXPECT_FALSE(Shown(std::string(WHEEL) + "/Close"));
  w.StepSeconds(1.7f);
  EXPECT_EQ(wheel->state(), MenuDailyRewards::State::Done);
  EXPECT_TRUE(Shown(std::string(WHEEL) + "/Close"));
  EXPECT_EQ(data->TotalEnergy(), before + wheel->reward);
  EXPECT_FALSE(data->CheckDailyReward()) << "the spin's time is stored";
  Back();
  EXPECT_FALSE(Shown(WHEEL));
  EXPECT_FALSE(w->quitRequested()) << "the press went to the wheel only";
}

// Sets the reward and calls OnCompleteSpin directly, skipping the draw and the spin, so that the
// amount is known.
TEST_F(StartSceneTest, AHundredEnergyFliesFiftyIconsAndPaysAHundred) {
  Open({.energy = 5, .spinAgo = std::chrono::hours(48)});
  auto* wheel = Get<MenuDailyRewards>(WHEEL);
  wheel->reward = 100;
  wheel->OnCompleteSpin();
  // Checked before a frame has passed: the energy is paid at once and does not wait for the icons
  // to arrive.
  EXPECT_EQ(data->TotalEnergy(), 105);
  int icons = 0;
  // The comparison adds 1 for a direct child named "Star" and 0 for another. The count stops at
  // the cap, so one icon need not stand for one energy.
  for (engine::Transform* child : wheel->transform().children()) icons += child->gameObject().name() == "Star";
  EXPECT_EQ(icons, MenuDailyRewards::MAX_FLYING_ICONS);
  w.StepSeconds(3.0f);
  icons = 0;
  for (engine::Transform* child : wheel->transform().children()) icons += child->gameObject().name() == "Star";
  EXPECT_EQ(icons, 0) << "each icon goes when it arrives";
}

// --- special-item inventory -------------------------------------------------------------------

struct EntryLook {
  const char* name;
  // An entry can be ticked and still tickable, since a chosen item must be free to be unticked;
  // `tickable` means that its tick is both visible and interactable.
  bool ticked, tickable;
  float opacity;
};

// The lookup comes in as a callable because the fixture's Get is protected: a lambda written
// inside a test may use it, this free function may not.
void ExpectEntries(StartSceneTest* t, const std::vector<EntryLook>& looks, auto find) {
  for (const EntryLook& look : looks) {
    ItemScrollInventory* item = find(look.name);
    // A failed ASSERT leaves this helper but not the calling test, so the entries after a missing
    // one are skipped while the test goes on.
    ASSERT_NE(item, nullptr) << look.name;
    EXPECT_EQ(item->IsChoiced(), look.ticked) << look.name;
    EXPECT_EQ(item->tickObject->gameObject().activeInHierarchy() && item->tickObject->IsInteractable(), look.tickable)
        << look.name;
    EXPECT_FLOAT_EQ(item->Opacity(), look.opacity) << look.name;
  }
  (void)t;
}

// Three items are unlocked and two of them chosen, so More_Score is held back by the limit alone,
// while Add_5_Live is held back by its lock. Unticking one item must free the first and leave the
// second as it was.
TEST_F(StartSceneTest, TwoChosenItemsDimTheOtherUnlockedOnesUntilOneIsUnticked) {
  Open({.unlocked = {TypeSpecialItem::Freeze, TypeSpecialItem::Throught, TypeSpecialItem::More_Score},
        .chosen = {TypeSpecialItem::Freeze, TypeSpecialItem::Throught}});
  ASSERT_TRUE(Click(SKILLS));
  auto find = [this](const std::string& name) { return Get<ItemScrollInventory>(GRID + name); };
  ExpectEntries(this,
                {{"Freeze", true, true, 1},
                 {"Throught", true, true, 1},
                 {"More_Score", false, false, 0.3f},
                 {"Add_5_Live", false, false, 0.3f}},
                find);
  EXPECT_TRUE(Shown(std::string(GRID) + "Add_5_Live/Lock"));
  EXPECT_FALSE(Shown(std::string(GRID) + "Freeze/Lock"));
  // Whether the tap lands does not matter, only that the item is not chosen afterwards; && makes
  // sure the state is read after the tap.
  EXPECT_FALSE(Click(std::string(GRID) + "More_Score/Tick") && find("More_Score")->IsChoiced()) << "a third tick";
  // Brings the count from two to one, which gives More_Score its full opacity and its tick back.
  ASSERT_TRUE(Click(std::string(GRID) + "Freeze/Tick"));
  ExpectEntries(this,
                {{"Freeze", false, true, 1},
                 {"Throught", true, true, 1},
                 {"More_Score", false, true, 1},
                 {"Add_5_Live", false, false, 0.3f}},
                find);
  ASSERT_TRUE(Click(std::string(GRID) + "More_Score/Tick"));
  // The choice is read from the run state after Ok has closed the menu, with Freeze swapped for
  // More_Score.
  ASSERT_TRUE(Click("Canvas/MenuInventory/Panel/Ok"));
  EXPECT_FALSE(Shown(INVENTORY));
  EXPECT_EQ(data->ListSpecialItemPlayerUse(), (std::vector{TypeSpecialItem::Throught, TypeSpecialItem::More_Score}))
      << "in table order";
}

TEST_F(StartSceneTest, WithNothingUnlockedEveryEntryIsLockedAndClosingSavesNothingChosen) {
  Open({.chosen = {TypeSpecialItem::Freeze}});  // a choice the save cannot back
  ASSERT_TRUE(Click(SKILLS));
  auto* menu = Get<MenuInventory>(INVENTORY);
  // Locked items get an entry too, so the list is as long as the table. This also keeps the loop
  // below from passing on an empty list.
  ASSERT_EQ(menu->itemScrollInventories.size(), menu->dataSpecialItem->ListSpecialItemData().size());
  for (const auto& item : menu->itemScrollInventories) {
    EXPECT_EQ(item->currentState, StatusItem::LOCK);
    EXPECT_FALSE(item->GetComponent<engine::Button>()->IsInteractable()) << "no bubble for a locked item";
  }
  ASSERT_TRUE(Click("Canvas/MenuInventory/Panel/Ok"));
  // The Freeze that the save named as chosen is gone once the menu has closed, because no ticked
  // entry stands behind it.
  EXPECT_TRUE(data->ListSpecialItemPlayerUse().empty());
}

TEST_F(StartSceneTest, TheBubbleArrowPointsAtTheTappedEntrysColumn) {
  Open({.unlocked = {TypeSpecialItem::Add_5_Live, TypeSpecialItem::Freeze, TypeSpecialItem::Big_Scale,
                     TypeSpecialItem::Throught}});
  ASSERT_TRUE(Click(SKILLS));
  // The columns lie 237 apart around the middle one at 0. Throught shares the first column with
  // Add_5_Live, so the arrow must follow the column and not the entry's place in the list.
  for (const auto& [name, arrow] : std::vector<std::tuple<std::string, float>>{
           {"Add_5_Live", -237}, {"Freeze", 0}, {"Big_Scale", 237}, {"Throught", -237}}) {
    auto* entry = Get<ItemScrollInventory>(GRID + name);
    entry->CreateMiniPopup(Find("Canvas/MenuInventory/Panel/Bubbles")->transform());
    auto bubbles = Find("Canvas/MenuInventory/Panel/Bubbles")->GetComponentsInChildren<MiniPopupSkillItem>();
    ASSERT_FALSE(bubbles.empty());
    // Bubbles from earlier passes may still hang under the same parent; the last in the list is
    // the one just made.
    MiniPopupSkillItem* bubble = bubbles.back();
    EXPECT_FLOAT_EQ(bubble->ArrowX(), arrow) << name;
    // World positions are compared, since bubble and entry have different parents; the small
    // tolerance covers rounding along the two chains.
    EXPECT_NEAR(bubble->group->transform().position().y, entry->transform().position().y, 1e-4f) << name;
    EXPECT_EQ(bubble->textDes->text, entry->CurrentData().description);
  }
}

// --- badges and the back key ------------------------------------------------------------------

TEST_F(StartSceneTest, TheSkillBadgeCountsItemsARunUnlockedAndTheWeaponsBadgeAnAffordableUpgrade) {
  struct Case {
    bool fromRun;
    // The items that were unlocked when the run began; the skill badge counts what the save has
    // beyond these.
    std::vector<TypeSpecialItem> before;
    std::int32_t energy;
    const char* skillBadge;  // null: hidden
    const char* weaponsBadge;
  };
  const std::vector<TypeSpecialItem> two = {TypeSpecialItem::Freeze, TypeSpecialItem::Throught};
  // The save holds two items in each case. Starting from none the badge says 2, from one it says
  // 1, and from both it hides rather than showing 0. Without a run it hides although `before` is
  // empty. For the weapons badge, 100 energy is not above the first price of 100, and 101 is.
  for (const Case& c : std::vector<Case>{{true, {}, 100, "2", nullptr},
                                         {false, {}, 101, nullptr, "New"},
                                         {true, {TypeSpecialItem::Freeze}, 0, "1", nullptr},
                                         {true, two, 0, nullptr, nullptr}}) {
    Open({.energy = c.energy, .unlocked = two}, c.fromRun, c.before);
    for (const auto& [path, expected] : {std::pair{SKILLS, c.skillBadge}, std::pair{WEAPONS, c.weaponsBadge}}) {
      const std::string badge = std::string(path) + "/Badge";
      EXPECT_EQ(Shown(badge), expected != nullptr) << badge << " from run " << c.fromRun << ", energy " << c.energy;
      // A null `expected` means a hidden badge, so there is no text to compare.
      if (expected) EXPECT_EQ(Get<engine::Text>(badge + "/Text")->text, expected);
    }
  }
  ASSERT_TRUE(Click(WEAPONS));
  EXPECT_FALSE(Shown(std::string(WEAPONS) + "/Badge")) << "pressing the button hides its badge";
}

// One press closes one layer, and PopupBase::Front names the layer that the next press will reach.
// The presses here close the upgrade panel, the weapons menu, the bubble and the inventory in
// turn; the fifth finds nothing open and asks to quit.
TEST_F(StartSceneTest, BackClosesTheTopmostLayerAndWithNothingOpenLeavesTheGame) {
  Open({.unlocked = {TypeSpecialItem::Freeze}});
  EXPECT_FALSE(Shown("Canvas/SettingsGroup")) << "the settings button never shows";
  EXPECT_EQ(PopupBase::Front(w.world()), nullptr);
  ASSERT_TRUE(Click(WEAPONS));
  ASSERT_TRUE(Click(SWORD));
  EXPECT_EQ(PopupBase::Front(w.world()), Get<MenuUpgradeWapons>(UPGRADE));
  Back();
  EXPECT_FALSE(Shown(UPGRADE));
  EXPECT_TRUE(Shown("Canvas/MenuWapons/Panel/List"));
  EXPECT_EQ(PopupBase::Front(w.world()), Get<MenuWapons>("Canvas/MenuWapons"));
  Back();
  EXPECT_FALSE(Shown("Canvas/MenuWapons"));
  ASSERT_TRUE(Click(SKILLS));
  // Taps the entry itself, not its Tick child: this opens the description and leaves the choice
  // alone.
  ASSERT_TRUE(Click(std::string(GRID) + "Freeze"));  // its description bubble
  auto bubbles = Find("Canvas/MenuInventory/Panel/Bubbles")->GetComponentsInChildren<MiniPopupSkillItem>();
  ASSERT_EQ(bubbles.size(), 1u);
  EXPECT_EQ(PopupBase::Front(w.world()), bubbles[0]);
  Back();
  EXPECT_TRUE(Find("Canvas/MenuInventory/Panel/Bubbles")->GetComponentsInChildren<MiniPopupSkillItem>().empty());
  EXPECT_TRUE(Shown(INVENTORY));
  Back();
  EXPECT_FALSE(Shown(INVENTORY));
  EXPECT_FALSE(w->quitRequested());
  Back();
  EXPECT_TRUE(w->quitRequested());
}

// Every "menu" and "popup" trace line, as "menu MenuWapons open", ...
struct ShowingTrace {
  ShowingTrace() {
    // The observer keeps this object's address, so the object must stay where it is until its
    // destructor clears the observer.
    engine::Trace::SetObserver([this](const engine::Json& line) {
      // A trace line without an event reads as an empty string and is passed over.
      const std::string event = line.value("event", "");
      if (event == "menu" || event == "popup")
        lines.push_back(event + " " + line["name"].get<std::string>() + " " + line["state"].get<std::string>());
    });
  }
  // The observer is shared by the whole program; left in place, it would write into a destroyed
  // vector on the next trace line.
  ~ShowingTrace() { engine::Trace::SetObserver(nullptr); }
  std::vector<std::string> lines;
};

TEST_F(StartSceneTest, AMenuIsHiddenWhenItClosesAndOpensAgainRebuilt) {
  Open();
  // Created after Open, so whatever the scene traces while it loads is not in the list.
  ShowingTrace trace;
  // A Ref tells whether its object still exists, which a plain pointer could not do after the menu
  // has closed.
  engine::Ref<MenuWapons> menu;
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    ASSERT_TRUE(Click(WEAPONS));
    // Looked up in the first pass only. The second pass uses the same Ref, so it passes only if
    // the same menu object was opened again.
    if (!menu) menu = Get<MenuWapons>("Canvas/MenuWapons");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(PopupBase::Front(w.world()), menu.Get());
    // Still one on the second showing: the list is built afresh, not added to what the first
    // showing left.
    EXPECT_EQ(menu->itemScrollInventories.size(), 1u) << "the one weapon a new save owns";
    EXPECT_TRUE(Shown(SWORD));
    ASSERT_TRUE(Click("Canvas/MenuWapons/Panel/List/Close"));
    ASSERT_TRUE(menu) << "hidden, not destroyed";
    EXPECT_FALSE(menu->gameObject().activeSelf());
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(PopupBase::Front(w.world()), nullptr);
  }
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"menu MenuWapons open", "menu MenuWapons close",
                                                   "menu MenuWapons open", "menu MenuWapons close"}))
      << "traced as a menu, never as a popup";
}

// --- the centred row --------------------------------------------------------------------------

TEST(ContenSizeArea, LaysItsRectanglesSideBySideCentredOnItsOrigin) {
  testing_support::HeadlessWorld w;
  engine::GameObject* row = w->CreateGameObject("Row");
  row->AddComponent<engine::RectTransform>();
  auto* area = row->AddComponent<ContenSizeArea>();
  auto add = [&](const char* name, float width) {
    engine::GameObject* g = w->CreateGameObject(name);
    g->transform().SetParent(&row->transform(), false);
    g->AddComponent<engine::RectTransform>()->SetSizeDelta({width, 40});
    return g;
  };
  engine::GameObject* icon = add("Icon", 40);
  engine::GameObject* amount = add("Amount", 60);
  // The row is 40 + 60 = 100 wide and starts at -50. The icon's middle is then at -50 + 20 = -30
  // and the amount's at -50 + 40 + 30 = 20.
  area->SetSize();
  EXPECT_FLOAT_EQ(icon->transform().localPosition().x, -30);
  EXPECT_FLOAT_EQ(amount->transform().localPosition().x, 20);
  // A text is as wide as what it says, not as its rectangle.
  auto* text = amount->AddComponent<engine::Text>();
  text->SetText("1500");
  // The new text does not move the row by itself in this test; the layout is asked for again once
  // the text is set.
  area->SetSize();
  // Measured instead of written as a number, since the width depends on the font.
  const float w60 = text->preferredWidth();
  // Half the total width to the left, then half of the icon's 40 to the right. A text 60 wide
  // would give -50 + 20 = -30, as before.
  EXPECT_FLOAT_EQ(icon->transform().localPosition().x, -(40 + w60) / 2 + 20);
  EXPECT_FLOAT_EQ(amount->transform().localPosition().x, -(40 + w60) / 2 + 40 + w60 / 2);
}

}  // namespace
}  // namespace quillbox::menus_test
