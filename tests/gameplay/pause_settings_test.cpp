// The pause popup's settings, tapped as a finger would: each switch and volume stores its setting
// and shows what is stored; a lost life flashes, jolts and thumps only as the switches say; the
// left-handed switch moves Jump under the left thumb; every row fits its panel at the small, the
// usual and the upright screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "data/game_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/font_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "gameplay/hud_layout.h"
#include "gameplay/hud_layout_check.h"
#include "hud_fixture.h"

namespace quillbox::hud_test {
namespace {

using engine::PlayerPrefs;

constexpr const char* kSettings = "PopupPauseGame/panel/settings";
constexpr const char* kHelp = "PopupPauseGame/panel/how_to_play";

// Paths start below the canvas, as `Find` and `Click` expect: `Row("music")` gives
// "PopupPauseGame/panel/settings/music".
std::string Row(const std::string& name) { return std::string(kSettings) + "/" + name; }

// A switch's tick shows while it is on.
bool Toggled(HudScene& hud, const std::string& row) {
  // A missing tick or image reads as off, the same as a hidden one; the test that flips each
  // switch sees both readings for each row.
  const engine::GameObject* tick = hud.Find(Row(row) + "/box/tick");
  const auto* image = tick ? tick->GetComponent<engine::Image>() : nullptr;
  return image && image->isActiveAndEnabled();
}

// The HUD with the pause popup open on its settings, its buttons wired.
struct PausedHud : HudScene {
  // The stored "IsFirst" of 1 keeps the popup shut during the load, so it opens here in the pause
  // setup. The second step is the popup's first frame, which wires its buttons; without it taps
  // would not reach the settings.
  PausedHud() : HudScene(45) {
    w.Step();
    ui->ShowPause(false);
    w.Step();
  }
  bool Ticked(const std::string& row) { return Toggled(*this, row); }
};

TEST(PauseSettings, ThePauseScreenShowsTheSettingsAndTheHelpScreenItsHelp) {
  HudScene hud(45);
  hud.w.Step();
  hud.ui->ShowPause(true);
  EXPECT_TRUE(hud.Shown(kHelp));
  EXPECT_FALSE(hud.Shown(kSettings));
  ASSERT_TRUE(hud.Click(HudScene::kPlay));
  hud.w.Step();
  hud.ui->ShowPause(false);
  EXPECT_FALSE(hud.Shown(kHelp));
  EXPECT_TRUE(hud.Shown(kSettings));
}

TEST(PauseSettings, EachSwitchFlipsItsSettingAndShowsIt) {
  const std::vector<std::pair<std::string, GameSettings::Switch>> switches = {
      {"flash", GameSettings::kFlash},
      {"shake", GameSettings::kShake},
      {"vibration", GameSettings::kVibration},
      {"left_handed", GameSettings::kLeftHanded}};
  PausedHud hud;
  for (const auto& [row, setting] : switches) {
    SCOPED_TRACE(row);
    EXPECT_EQ(hud.Ticked(row), setting.defaultOn) << "a new installation shows the defaults";
    ASSERT_TRUE(hud.Click(Row(row)));
    EXPECT_EQ(GameSettings::IsOn(setting), !setting.defaultOn);
    // The -1 fallback makes a setting that was not stored fail: a switch that starts on must have
    // written 0, one that starts off 1.
    EXPECT_EQ(PlayerPrefs::GetInt(setting.key, -1), setting.defaultOn ? 0 : 1);
    EXPECT_EQ(hud.Ticked(row), !setting.defaultOn);
    ASSERT_TRUE(hud.Click(Row(row)));
    EXPECT_EQ(GameSettings::IsOn(setting), setting.defaultOn);
  }
}

TEST(PauseSettings, VolumesStepByTenAndStopAtSilenceAndFullVolume) {
  PausedHud hud;
  for (const auto& [row, setting] : {std::pair{std::string("music"), GameSettings::kMusicVolume},
                                     std::pair{std::string("effects"), GameSettings::kEffectsVolume}}) {
    SCOPED_TRACE(row);
    const std::string fill = Row(row) + "/bar/fill";
    EXPECT_FLOAT_EQ(hud.FillOf(fill), 1.0f);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(hud.Click(Row(row) + "/down"));
    EXPECT_EQ(GameSettings::Percent(setting), 70);
    EXPECT_FLOAT_EQ(hud.FillOf(fill), 0.7f);
    // From 70, seven of the twelve taps reach 0 and the other five must leave it there. The
    // results of the taps are ignored, so a button at its limit may take them or not. On the way
    // up, ten reach 100 and two press against the top.
    for (int i = 0; i < 12; ++i) hud.Click(Row(row) + "/down");
    EXPECT_EQ(GameSettings::Percent(setting), 0) << "never below silence";
    EXPECT_FLOAT_EQ(hud.FillOf(fill), 0.0f);
    for (int i = 0; i < 12; ++i) hud.Click(Row(row) + "/up");
    EXPECT_EQ(GameSettings::Percent(setting), 100) << "never above full";
  }
}

TEST(PauseSettings, MusicVolumeReachesTheMusicPlaying) {
  PausedHud hud;
  PlayerPrefs::SetInt(SoundManager::MUSIC_ON_KEY, 1);
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  sound->PlayMusicBackgroundId(kMusicMap1, true);
  ASSERT_TRUE(sound->saveSoundBg);
  ASSERT_TRUE(hud.Click(Row("music") + "/down"));
  ASSERT_TRUE(hud.Click(Row("music") + "/down"));
  // Two taps take 100 to 80, and the source already playing must follow at once: no frame runs and
  // the track is not started again.
  EXPECT_FLOAT_EQ(sound->saveSoundBg->GetComponent<engine::AudioSource>()->volume, 0.8f);
}

TEST(PauseSettings, TheStoredSettingsShowWhenThePopupOpens) {
  // `PausedHud` would open the popup too early: the values must be stored while it is still shut.
  // Shake, left-handed and effects are left alone and must show their defaults: on, off and full.
  HudScene hud(45);
  GameSettings::SetOn(GameSettings::kFlash, false);
  GameSettings::SetOn(GameSettings::kVibration, true);
  GameSettings::SetPercent(GameSettings::kMusicVolume, 40);
  hud.w.Step();
  hud.ui->ShowPause(false);
  hud.w.Step();
  EXPECT_FALSE(Toggled(hud, "flash"));
  EXPECT_TRUE(Toggled(hud, "shake"));
  EXPECT_TRUE(Toggled(hud, "vibration"));
  EXPECT_FALSE(Toggled(hud, "left_handed"));
  EXPECT_FLOAT_EQ(hud.FillOf(Row("music") + "/bar/fill"), 0.4f);
  EXPECT_FLOAT_EQ(hud.FillOf(Row("effects") + "/bar/fill"), 1.0f);
}

// A lost life with each combination of the flash, shake and vibration switches.
struct HitCase {
  bool flash, shake, vibration;
};

class LostLife : public testing::TestWithParam<HitCase> {};

TEST_P(LostLife, FlashesJoltsAndThumpsOnlyAsSwitched) {
  const HitCase c = GetParam();
  HudScene hud(45);
  // The fixture's scene is made of the sound manager and the HUD, so a camera is added for the
  // shake to move; the tag marks it as the main one.
  engine::GameObject* cameraObject = hud.w->CreateGameObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  GameSettings::SetOn(GameSettings::kFlash, c.flash);
  GameSettings::SetOn(GameSettings::kShake, c.shake);
  GameSettings::SetOn(GameSettings::kVibration, c.vibration);
  hud.w.Step();
  std::vector<std::string> felt;
  engine::Trace::SetObserver([&](const engine::Json& line) {
    if (line.value("event", "") == "vibrate") felt.push_back(line["cause"].get<std::string>());
  });
  const float restY = cameraObject->transform().position().y;
  // The life is lost through the run's data alone; the effects must follow from that change, as
  // nothing here calls them.
  hud.data->SetLivePlayer(hud.data->LivePlayer() - 1);
  float flashAlpha = 0, jolt = 0;
  // Peaks over eight frames, 0.16 s, are kept, so the check does not depend on which frame is the
  // brightest or the farthest; the absolute value counts a jolt up or down.
  for (int i = 0; i < 8; ++i) {
    hud.w.Step();
    flashAlpha = std::max(flashAlpha, hud.Find("hit_flash")->GetComponent<engine::Image>()->color.a);
    jolt = std::max(jolt, std::abs(cameraObject->transform().position().y - restY));
  }
  // The observer writes to `felt`, which is destroyed before `hud`, so it is removed before the
  // scene is taken down.
  engine::Trace::SetObserver(nullptr);
  // Comparing the two truths checks both ways: with the switch on the peak must pass 0.1, with it
  // off it must not. Likewise one lost life must give exactly one vibration or none.
  EXPECT_EQ(flashAlpha > 0.1f, c.flash) << flashAlpha;
  EXPECT_EQ(jolt > 0.01f, c.shake) << jolt;
  EXPECT_EQ(felt, c.vibration ? std::vector<std::string>{"hit"} : std::vector<std::string>{});
}

// Four of the eight combinations, in which each switch is on twice and off twice.
INSTANTIATE_TEST_SUITE_P(Switches, LostLife,
                         testing::Values(HitCase{true, true, false}, HitCase{false, true, false},
                                         HitCase{true, false, true}, HitCase{false, false, true}),
                         [](const auto& info) {
                           return std::string(info.param.flash ? "Flash" : "NoFlash") +
                                  (info.param.shake ? "Shake" : "NoShake") +
                                  (info.param.vibration ? "Vibration" : "NoVibration");
                         });

TEST(PauseSettings, LeftHandedMovesJumpUnderTheLeftThumbAtOnce) {
  PausedHud hud;
  const auto middleX = [&](const char* button) {
    const engine::Rect r = hud.Find(button)->GetComponent<engine::RectTransform>()->screenRect();
    return r.x + r.width / 2;
  };
  // 640 is half of the fixture's 1280 pixels, so the comparison tells the right half of the screen
  // from the left.
  EXPECT_GT(middleX("button_jump"), 640.0f);
  ASSERT_TRUE(hud.Click(Row("left_handed")));
  hud.w.Step();
  EXPECT_LT(middleX("button_jump"), 640.0f);
  EXPECT_GT(middleX("button_hold"), 640.0f);
  ASSERT_TRUE(hud.Click(Row("left_handed")));
  hud.w.Step();
  EXPECT_GT(middleX("button_jump"), 640.0f);
}

// Every text of the settings within its box as drawn (small screens draw text no smaller than a
// readable size, so it takes more of its box there), every part of a row within the row and
// clear of the others, and the rows within the panel.
class SettingsRowsAtShape : public testing::TestWithParam<std::pair<int, int>> {};

struct ScreenBox {
  float minX, minY, maxX, maxY;
  bool Contains(const ScreenBox& o) const {
    // Half a pixel of slack absorbs rounding in the layout: with an edge at 100, 100.4 is inside
    // and 100.6 is not.
    constexpr float e = 0.5f;
    return o.minX >= minX - e && o.minY >= minY - e && o.maxX <= maxX + e && o.maxY <= maxY + e;
  }
  // Strict comparisons let neighbours touch: boxes from 0 to 10 and from 10 to 20 share an edge
  // and do not overlap.
  bool Overlaps(const ScreenBox& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
};

ScreenBox BoxOf(const engine::GameObject& g) {
  const engine::Rect r = g.GetComponent<engine::RectTransform>()->screenRect();
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

TEST_P(SettingsRowsAtShape, EveryRowFitsItsPanel) {
  const auto [width, height] = GetParam();
  PausedHud hud;
  // The popup opens at 1280 by 720 and the screen changes afterwards, so the layout has to follow
  // a resize; frames run before anything is measured.
  engine::Screen::SetSize(width, height);
  hud.w.Step(2);
  const float scale = hud.Find("")->GetComponent<engine::Canvas>()->scaleFactor();
  const ScreenBox panel = BoxOf(*hud.Find("PopupPauseGame/panel"));
  const engine::Transform& settings = hud.Find(kSettings)->transform();
  std::vector<ScreenBox> rows;
  for (int i = 0; i < settings.childCount(); ++i) {
    const engine::GameObject& row = settings.GetChild(i)->gameObject();
    SCOPED_TRACE(row.name());
    const ScreenBox rowBox = BoxOf(row);
    EXPECT_TRUE(panel.Contains(rowBox));
    // Each row is compared with those before it and stored afterwards, which covers every pair
    // once and never a row with itself.
    for (const ScreenBox& other : rows) EXPECT_FALSE(rowBox.Overlaps(other));
    rows.push_back(rowBox);
    std::vector<ScreenBox> parts;
    for (int j = 0; j < row.transform().childCount(); ++j) {
      const engine::GameObject& part = row.transform().GetChild(j)->gameObject();
      const ScreenBox partBox = BoxOf(part);
      EXPECT_TRUE(rowBox.Contains(partBox)) << part.name();
      for (const ScreenBox& other : parts) EXPECT_FALSE(partBox.Overlaps(other)) << part.name();
      parts.push_back(partBox);
      if (const auto* text = part.GetComponent<engine::Text>()) {
        // Font size times canvas scale, rounded, but not below the readable minimum. At a scale of
        // 0.375 a size of 40 gives 15 pixels; where the minimum is higher, the text stays that
        // large while its box shrinks with the screen, so small screens are the tightest.
        const int pixels = std::max(static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)),
                                    engine::Text::kMinReadablePixels);
        const engine::Vector2 drawn = engine::FontLibrary::Measure(text->text, pixels, text->bold);
        EXPECT_LE(drawn.x, partBox.maxX - partBox.minX) << "'" << text->text << "' is wider than its box";
        EXPECT_LE(drawn.y, partBox.maxY - partBox.minY) << "'" << text->text << "' is taller than its box";
      }
    }
  }
  // The loops would pass without checking anything if there were no rows, so the count is fixed:
  // four switches and two volumes. A new row has to change it.
  EXPECT_EQ(rows.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SettingsRowsAtShape,
                         testing::Values(std::pair{1280, 720}, std::pair{1080, 1920}, std::pair{480, 270},
                                         std::pair{2340, 1080}, std::pair{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace quillbox::hud_test
