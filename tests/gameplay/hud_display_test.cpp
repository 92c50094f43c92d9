// The HUD's lines and bars on the real template: the level bar with its boss markers, the level,
// score and map lines, and the boss bar of a fight.

#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/hud_fixture.h"
#include "gameplay/progress_level.h"

namespace quillbox {
namespace {

using hud_test::HudScene;

struct BarCase {
  int levels;
  int markers;
  std::vector<float> markerAt;  // where each stands along the bar
  const char* title;
  float fill;
};

TEST(HudLevelBar, AFreshRunShowsOneMarkerPerStartedBlockOf15Levels) {
  const BarCase cases[] = {
      {45, 3, {15 / 45.0f, 30 / 45.0f, 1.0f}, "LEVEL 1/45", 1 / 45.0f},
      {16, 2, {15 / 16.0f, 1.0f}, "LEVEL 1/16", 1 / 16.0f},
      {15, 1, {1.0f}, "LEVEL 1/15", 1 / 15.0f},
      // Nothing to count against: an empty bar, not a division by zero.
      {0, 0, {}, "LEVEL 1/0", 0.0f},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.levels << " levels");
    HudScene hud(c.levels);
    ASSERT_NE(hud.ui, nullptr);
    EXPECT_TRUE(hud.Shown(HudScene::kLevelBar));
    EXPECT_FALSE(hud.Shown(HudScene::kBossBar));
    EXPECT_FALSE(hud.Shown(HudScene::kPopup)) << "not a first launch";
    EXPECT_EQ(hud.TextOf(HudScene::kLevelTitle), c.title);
    EXPECT_FLOAT_EQ(hud.FillOf(HudScene::kLevelFill), c.fill);
    EXPECT_EQ(hud.TextOf("score_group/text_level"), "Level: 0");
    EXPECT_EQ(hud.TextOf("score_group/text_map"), "Map: 0");
    EXPECT_EQ(hud.TextOf("score_group/text_score"), "Score: 0");

    ProgressLevel* bar = hud.Find(HudScene::kLevelBar)->GetComponent<ProgressLevel>();
    ASSERT_EQ(static_cast<int>(bar->listBossIcon.size()), c.markers);
    engine::Transform& markers = hud.Find(HudScene::kMarkers)->transform();
    EXPECT_EQ(static_cast<int>(markers.children().size()), c.markers) << "the markers stand on the bar";
    for (size_t i = 0; i < c.markerAt.size(); ++i) {
      auto* rect = bar->listBossIcon[i]->GetComponent<engine::RectTransform>();
      EXPECT_FLOAT_EQ(rect->anchorMin().x, c.markerAt[i]) << "marker " << i;
      EXPECT_TRUE(bar->listBossIcon[i]->activeInHierarchy());
      EXPECT_FALSE(bar->listBossIcon[i]->transform().Find("boss_marker_passed")->gameObject().activeSelf())
          << "the passed mark waits hidden";
    }
  }
}

TEST(HudLevelBar, ACameraStepAndPickUpsUpdateTheLines) {
  HudScene hud(45);
  // What the run controller does at the end of the first step and on a pick-up.
  hud.data->SetCurrentLevel(1);
  hud.ui->SetTextLevel(hud.data->CurrentLevel());
  EXPECT_EQ(hud.TextOf("score_group/text_level"), "Level: 1");
  EXPECT_EQ(hud.TextOf(HudScene::kLevelTitle), "LEVEL 2/45");
  EXPECT_FLOAT_EQ(hud.FillOf(HudScene::kLevelFill), 2 / 45.0f);

  hud.data->SetScore(7);
  hud.ui->SetTextScore(hud.data->Score());
  EXPECT_EQ(hud.TextOf("score_group/text_score"), "Score: 7");
  EXPECT_EQ(hud.TextOf("score_group/text_high_score"), "High Score: 7") << "the high score line follows";
  hud.data->SetScore(3);  // a lower score never lowers the high score
  hud.ui->SetTextScore(hud.data->Score());
  EXPECT_EQ(hud.TextOf("score_group/text_high_score"), "High Score: 7");

  hud.ui->SetTextMap(TypeMap::Map_3);
  EXPECT_EQ(hud.TextOf("score_group/text_map"), "Map: 2");
  EXPECT_FALSE(hud.Shown("button_freeze"));
  hud.ui->ActiveButtonFreeze(true);
  EXPECT_TRUE(hud.Shown("button_freeze"));
}

TEST(HudBossBar, AFightSwapsTheBarsAndTheHealthNeverShowsNegative) {
  HudScene hud(45);
  hud.ui->HideProgressLevel();
  EXPECT_FALSE(hud.Shown(HudScene::kLevelBar));
  EXPECT_FALSE(hud.Shown(HudScene::kBossBar)) << "neither bar while the boss enters";

  hud.ui->ShowHealthBoss("Slime King", 50);
  EXPECT_FALSE(hud.Shown(HudScene::kLevelBar));
  EXPECT_TRUE(hud.Shown(HudScene::kBossBar));
  EXPECT_EQ(hud.TextOf(HudScene::kBossTitle), "Slime King");
  EXPECT_FLOAT_EQ(hud.FillOf(HudScene::kBossFill), 1.0f);
  hud.ui->SetHealthBoss(20);
  EXPECT_FLOAT_EQ(hud.FillOf(HudScene::kBossFill), 0.4f);
  hud.ui->SetHealthBoss(50 - 60);
  EXPECT_FLOAT_EQ(hud.FillOf(HudScene::kBossFill), 0.0f);
  EXPECT_EQ(hud.Find(HudScene::kBossBar)->GetComponent<ProgressBarController>()->currentNumber, 0);

  hud.ui->HideHealthBoss();
  EXPECT_FALSE(hud.Shown(HudScene::kLevelBar));
  EXPECT_FALSE(hud.Shown(HudScene::kBossBar));

  // After a boss that was not the last, the level bar returns with its first marker passed.
  hud.ui->ContinueShowProgressLevel();
  EXPECT_TRUE(hud.Shown(HudScene::kLevelBar));
  EXPECT_FALSE(hud.Shown(HudScene::kBossBar));
  ProgressLevel* bar = hud.Find(HudScene::kLevelBar)->GetComponent<ProgressLevel>();
  EXPECT_EQ(bar->listBossIcon.size(), 2u);
  engine::Transform& markers = hud.Find(HudScene::kMarkers)->transform();
  ASSERT_EQ(markers.children().size(), 3u) << "a passed marker stays on screen";
  engine::GameObject& passed = markers.children()[0]->gameObject();
  const engine::Color grey = passed.GetComponent<engine::Image>()->color;
  EXPECT_NEAR(grey.r * 255, 90, 0.01);
  EXPECT_NEAR(grey.g * 255, 90, 0.01);
  EXPECT_NEAR(grey.b * 255, 90, 0.01);
  EXPECT_FLOAT_EQ(grey.a, 1.0f);
  engine::GameObject& tick = passed.transform().Find("boss_marker_passed")->gameObject();
  EXPECT_TRUE(tick.activeInHierarchy()) << "the passed mark shows";
  EXPECT_EQ(tick.GetComponent<engine::Image>()->color, engine::Color::white()) << "only the first image greys";
  engine::GameObject& next = markers.children()[1]->gameObject();
  EXPECT_EQ(next.GetComponent<engine::Image>()->color, engine::Color::white());
  EXPECT_FALSE(next.transform().Find("boss_marker_passed")->gameObject().activeSelf());
}

TEST(HudBossBar, RemovingAMarkerWithNoneLeftDoesNothing) {
  {
    HudScene hud(15);
    ProgressLevel* bar = hud.Find(HudScene::kLevelBar)->GetComponent<ProgressLevel>();
    bar->RemoveBossIcon();
    EXPECT_TRUE(bar->listBossIcon.empty());
    bar->RemoveBossIcon();
    EXPECT_TRUE(bar->listBossIcon.empty());
    EXPECT_EQ(hud.Find(HudScene::kMarkers)->transform().children().size(), 1u);
  }
  HudScene none(0);
  none.ui->ContinueShowProgressLevel();
  EXPECT_TRUE(none.Shown(HudScene::kLevelBar));
  EXPECT_TRUE(none.Find(HudScene::kMarkers)->transform().children().empty());
}

TEST(HudLevelBar, ANewTotalReplacesTheMarkersOfTheOldOne) {
  HudScene hud(45);
  hud.ui->ShowProgressLevel(16);
  hud.w.Step();  // the old markers go at the end of the frame
  EXPECT_EQ(hud.Find(HudScene::kMarkers)->transform().children().size(), 2u);
  EXPECT_EQ(hud.TextOf(HudScene::kLevelTitle), "LEVEL 0/16") << "the title counts from the level counter";
}

// The thumb pads hold their virtual buttons while a finger is on them: Jump at the bottom right,
// Hold at the bottom left.
TEST(HudControls, ThePadsHoldJumpAndHoldWhilePressed) {
  HudScene hud(45);
  struct Pad {
    const char* path;
    const char* button;
    bool right;
  };
  for (const Pad& pad : {Pad{"button_jump", "Jump", true}, Pad{"button_hold", "Hold", false}}) {
    SCOPED_TRACE(pad.button);
    const auto corners = hud.Find(pad.path)->GetComponent<engine::RectTransform>()->screenCorners();
    const engine::Vector2 middle = (corners[0] + corners[2]) * 0.5f;
    EXPECT_EQ(middle.x > 640, pad.right);
    EXPECT_LT(middle.y, 720 / 4.0f) << "along the bottom edge";
    // A ninth of the height: about 8 mm on a phone, above the platforms' smallest touch targets,
    // and what fits below the road at 16:9 (hud_layout_test checks every shape).
    EXPECT_GT(corners[2].y - corners[0].y, 720 / 9.0f) << "thumb-sized";
    hud.w->input().PointerDown(7, middle);
    hud.w.Step();
    EXPECT_TRUE(engine::Input::GetButton(pad.button));
    hud.w.Step();
    EXPECT_TRUE(engine::Input::GetButton(pad.button)) << "held, not just tapped";
    hud.w->input().PointerUp(7, middle);
    hud.w.Step();
    EXPECT_FALSE(engine::Input::GetButton(pad.button));
  }
}

}  // namespace
}  // namespace quillbox
