// Every screen of the game at every screen shape it is played on: the start scene, the daily
// wheel, the weapons and skills menus, the in-game display, the pause and how-to-play popup, the
// revive offer, game over and the winner, and a special item's announcement. Every text fits its
// box and the picture it is drawn on, nothing is cut by the screen's edge and no text or button
// lies over another (see screen_layout_check.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bosses/boss1_controller.h"
#include "bosses/create_boss.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/create_level.h"
#include "gameplay/hud_layout.h"
#include "gameplay/manager.h"
#include "gameplay/manager_ui.h"
#include "layouts/screen_layout_check.h"
#include "menus/start_fixture.h"
#include "popups/popup_game_over.h"
#include "popups/popup_special_item.h"
#include "support/game_scene.h"

namespace quillbox {
namespace {

using Shape = std::pair<int, int>;
const Shape kShapes[] = {{1280, 720}, {2340, 1080}, {1080, 1920}, {1024, 768}, {480, 270}};

std::string ShapeName(const testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

bool Apart(const engine::Rect& a, const engine::Rect& b) {
  return a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height;
}

void ExpectNoProblems(engine::World& world, const std::string& screen, const layout_check::Allowed& allowed = {}) {
  for (const std::string& problem : layout_check::ScreenProblems(world, allowed))
    ADD_FAILURE() << screen << ": " << problem;
}

// Held upright, a panel restacked for portrait stands as large against the screen's width as it
// does against a landscape screen's height, its texts as large: it is not the landscape panel
// shrunk until it fits the width.
void ExpectFullSizeWhenUpright(engine::World& world, const std::string& path) {
  if (engine::Screen::height() <= engine::Screen::width()) return;
  engine::GameObject* panel = world.Find(path);
  ASSERT_NE(panel, nullptr) << "no " << path;
  const auto* canvas = panel->GetComponentInParent<engine::Canvas>(true);
  ASSERT_NE(canvas, nullptr);
  const engine::Vector2 size = canvas->size(), reference = canvas->referenceResolution;
  const float likeLandscape = std::min(size.x, size.y) / std::min(reference.x, reference.y);
  EXPECT_GE(panel->transform().localScale().x, 0.99f * likeLandscape)
      << path << " is drawn smaller than on a landscape screen as wide as this one is";
}

class StartScreens : public menus_test::StartSceneTest, public testing::WithParamInterface<Shape> {
 protected:
  void OpenAtShape(menus_test::SaveSetup setup) {
    screenWidth = GetParam().first;
    screenHeight = GetParam().second;
    Open(setup);
  }
  // The object's rectangle on the screen; empty, and a failure, when the scene lacks it.
  engine::Rect ScreenRect(const std::string& path) {
    const auto* rect = Get<engine::RectTransform>(path);
    if (!rect) ADD_FAILURE() << "no " << path;
    return rect ? rect->screenRect() : engine::Rect{};
  }
  void ExpectClearOfTheEnergyDisplay(const std::string& path) {
    const engine::Rect button = ScreenRect(path), energy = ScreenRect("Canvas/Energy");
    EXPECT_TRUE(Apart(button, energy)) << path << " at " << button.x << "," << button.y << " " << button.width << "x"
                                       << button.height << " lies under the energy display at " << energy.x << ","
                                       << energy.y << " " << energy.width << "x" << energy.height;
  }
};

TEST_P(StartScreens, TheStartSceneShowsItsButtonsAndTheKnight) {
  OpenAtShape({});
  ExpectNoProblems(w.world(), "start scene");
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  engine::GameObject* knight = Find("Knight");
  ASSERT_NE(knight, nullptr);
  w.StepSeconds(2);  // he stands where he landed
  const engine::Vector3 at = camera->WorldToScreenPoint(knight->transform().position());
  EXPECT_GT(at.x, 0.02f * static_cast<float>(screenWidth)) << "the knight is off the screen's left edge";
  EXPECT_LT(at.x, 0.98f * static_cast<float>(screenWidth)) << "the knight is off the screen's right edge";
  EXPECT_GT(at.y, 0.0f);
}

TEST_P(StartScreens, TheDailyWheelIsCentredWithItsSpinButtonClearOfTheMenuButtons) {
  OpenAtShape({.spinAgo = std::chrono::hours(48)});
  ASSERT_TRUE(Shown("Canvas/MenuDailyRewards"));
  ExpectNoProblems(w.world(), "daily wheel");
  // The buttons under the wheel's backdrop still show through it: spin must not sit on them.
  const engine::Rect spin = ScreenRect("Canvas/MenuDailyRewards/Spin");
  for (const char* under : {"Canvas/WeaponsGroup", "Canvas/SkillsGroup"})
    EXPECT_TRUE(Apart(spin, ScreenRect(under))) << "SPIN lies over " << under;
  if (screenHeight > screenWidth) {
    const engine::Rect wheel = ScreenRect("Canvas/MenuDailyRewards/Layout/WheelBase/Wheel");
    EXPECT_NEAR(wheel.center().x, screenWidth / 2.0f, screenWidth * 0.02f) << "the wheel is off-centre";
    EXPECT_GT(wheel.width, screenWidth * 0.6f) << "the wheel is the landscape one shrunk to the width";
  }
  ASSERT_TRUE(Click("Canvas/MenuDailyRewards/Spin"));
  w.StepSeconds(2.5f);
  ASSERT_TRUE(Shown("Canvas/MenuDailyRewards/Close"));
  ExpectNoProblems(w.world(), "daily wheel after its spin");
  // The energy display stays in front of the wheel, where the icons fly to: not over its close.
  const engine::Rect close = ScreenRect("Canvas/MenuDailyRewards/Close"), energy = ScreenRect("Canvas/Energy");
  EXPECT_TRUE(Apart(close, energy)) << "the close button lies under the energy display";
}

TEST_P(StartScreens, TheWeaponsMenuAndItsUpgradePanel) {
  OpenAtShape({.energy = 900});
  ASSERT_TRUE(Click("Canvas/WeaponsGroup/Weapons"));
  ExpectNoProblems(w.world(), "weapons");
  // The energy display stays in front of the menu: its close buttons must not lie under it.
  ExpectClearOfTheEnergyDisplay("Canvas/MenuWapons/Panel/List/Close");
  ASSERT_TRUE(Click("Canvas/MenuWapons/Panel/List/Grid/SWORD_WOOD"));
  ExpectNoProblems(w.world(), "upgrade panel");
  ExpectClearOfTheEnergyDisplay("Canvas/MenuWapons/Panel/Upgrade/Cancel");
  // A purchase swells the icon; at its largest it stays on its card.
  ASSERT_TRUE(Click("Canvas/MenuWapons/Panel/Upgrade/Buy"));
  const engine::Rect card = ScreenRect("Canvas/MenuWapons/Panel/Upgrade/Card");
  float tallest = 0;
  for (int i = 0; i < 40; ++i, w.Step()) {
    const engine::Rect icon = ScreenRect("Canvas/MenuWapons/Panel/Upgrade/Card/Icon");
    tallest = std::max(tallest, icon.height);
    EXPECT_TRUE(icon.y >= card.y - 1 && icon.y + icon.height <= card.y + card.height + 1)
        << "the icon, " << icon.height << " pixels tall, grows past its card of " << card.height;
  }
  EXPECT_GT(tallest, ScreenRect("Canvas/MenuWapons/Panel/Upgrade/Card/Icon").height * 1.2f) << "the icon never swelled";
  ExpectNoProblems(w.world(), "upgrade panel after a purchase");
}

TEST_P(StartScreens, TheSkillsMenuAndEveryDescriptionBubble) {
  const std::vector<TypeSpecialItem> items = {TypeSpecialItem::Add_5_Live, TypeSpecialItem::Freeze,
                                              TypeSpecialItem::Big_Scale, TypeSpecialItem::Throught,
                                              TypeSpecialItem::More_Score};
  OpenAtShape({.unlocked = items});
  ASSERT_TRUE(Click("Canvas/SkillsGroup/Skills"));
  ExpectNoProblems(w.world(), "skills");
  ExpectFullSizeWhenUpright(w.world(), "Canvas/MenuInventory/Panel");
  for (TypeSpecialItem item : items) {
    const std::string name(ToName(item));
    ASSERT_TRUE(Click("Canvas/MenuInventory/Panel/Grid/" + name));
    // The bubble floats over the grid it describes, never over the title or past the panel.
    ExpectNoProblems(w.world(), "the bubble of " + name,
                     {{"Canvas/MenuInventory/Panel/Bubbles", "Canvas/MenuInventory/Panel/Grid"}});
    engine::GameObject* bubble = Find("Canvas/MenuInventory/Panel/Bubbles/MiniPopupSkillItem/Body");
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(Click("Canvas/MenuInventory/Panel/Bubbles/MiniPopupSkillItem/Body"));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StartScreens, testing::ValuesIn(kShapes), ShapeName);

class GameScreens : public testing::TestWithParam<Shape> {
 protected:
  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w{1.0f / 60};
  Manager* manager = nullptr;

  void SetUp() override {
    testing_support::ResetForGameScene();
    engine::Screen::SetSize(GetParam().first, GetParam().second);
    SceneManagers::Initialize(w.world());
    w.LoadScene("MainGame");
    w.Step(3);
    manager = w->FindObjectOfType<Manager>();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override { SceneManagers::ResetForTests(); }
};

TEST_P(GameScreens, TheDisplayAndThePausePopup) {
  ExpectNoProblems(w.world(), "in-game display");
  ManagerUI::Instance()->ShowPause(false);
  w.Step(2);
  ExpectNoProblems(w.world(), "pause");
  ExpectFullSizeWhenUpright(w.world(), "Canvas/PopupPauseGame/panel");
  ManagerUI::Instance()->ShowPause(true);
  w.Step(2);
  ExpectNoProblems(w.world(), "how to play");
  ExpectFullSizeWhenUpright(w.world(), "Canvas/PopupPauseGame/panel");
}

TEST_P(GameScreens, TheReviveOffer) {
  manager->ShowPopupRevive();
  w.Step(2);
  ExpectNoProblems(w.world(), "revive");
}

TEST_P(GameScreens, GameOverLostAndWon) {
  for (bool won : {false, true}) {
    manager->ShowPopupGameOver(won);
    w.Step(2);
    ExpectNoProblems(w.world(), won ? "winner" : "game over");
    if (auto* popup = w->FindObjectOfType<PopupGameOver>()) w->DestroyImmediate(&popup->gameObject());
    w.Step();
  }
}

TEST_P(GameScreens, EverySpecialItemsAnnouncement) {
  for (TypeSpecialItem item : {TypeSpecialItem::Add_5_Live, TypeSpecialItem::Freeze, TypeSpecialItem::Big_Scale,
                               TypeSpecialItem::Throught, TypeSpecialItem::More_Score}) {
    manager->ShowPopupEatSpecialItem(item);
    w.Step(2);
    ExpectNoProblems(w.world(), "special item " + std::string(ToName(item)));
    if (auto* popup = w->FindObjectOfType<PopupSpecialItem>()) w->DestroyImmediate(&popup->gameObject());
    w.Step();
  }
}

// The last boss flies high, its crown up among the display's lines: they stay readable over it,
// and the arena's walls close the screen from its top to below the road.
TEST_P(GameScreens, TheLastBossFight) {
  CreateBoss* arena = manager->createBoss.Get();
  ASSERT_NE(arena, nullptr);
  ASSERT_NE(manager->createLevel.Get(), nullptr);
  engine::GameObject* root = manager->createLevel->CurrentLevelObject();
  ASSERT_NE(root, nullptr);
  JsLevelData level;
  level.typeBoss = TypeBoss::Boss2_High;
  arena->ShowBoss(level.typeBoss, level, root->transform(), {});
  w.StepSeconds(3.5f);  // the walls slide in, the boss enters
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const float top = camera->ScreenToWorldPoint({0, static_cast<float>(GetParam().second), 0}).y;
  for (engine::GameObject* wall : {arena->left.Get(), arena->right.Get()}) {
    ASSERT_NE(wall, nullptr);
    const engine::Bounds b = wall->GetComponent<engine::SpriteRenderer>()->bounds();
    EXPECT_GE(b.max().y, top - 0.05f) << wall->name() << " stops below the screen's top";
    EXPECT_LE(b.min().y, HudLayout::kRoadTop - HudLayout::kRoadDepth) << wall->name() << " ends above the road";
  }
  const auto* boss = w->FindObjectOfType<Boss1Controller>();
  ASSERT_NE(boss, nullptr);
  std::vector<std::string> bare;
  for (float t = 0; t < 12 && bare.empty(); t += w.dt(), w.Step()) {
    layout_check::Area area{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::SpriteRenderer* sprite : boss->gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
      const engine::Bounds b = sprite->bounds();
      for (const engine::Vector3 corner : {b.min(), b.max()}) {
        const engine::Vector3 at = camera->WorldToScreenPoint(corner);
        area = {std::min(area.minX, at.x), std::min(area.minY, at.y), std::max(area.maxX, at.x),
                std::max(area.maxY, at.y)};
      }
    }
    bare = layout_check::BareTextsOver(w.world(), area);
  }
  for (const std::string& text : bare) ADD_FAILURE() << "over the boss with nothing under it: " << text;
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameScreens, testing::ValuesIn(kShapes), ShapeName);

}  // namespace
}  // namespace quillbox
