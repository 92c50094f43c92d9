// The popup base: time standing still while a freezing popup is open, one result per showing,
// going away (destroyed, or hidden when reused), covering the parent, the default button of
// the popup in front pressed for the built-in player and for scripts, and the back key.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/back_key.h"
#include "engine/ui/input_script.h"
#include "popups/popup_fixture.h"

namespace {

using engine::Time;
using popup_test::PopupScene;
using quillbox::PopupBase;

// The ways a popup stops being shown: through its own close, by another object switching it off,
// or by its object being destroyed. Only the first goes through ClosePopup, so the other two check
// that time comes back without it.
enum class Leave { Closes, HiddenFromOutside, DestroyedWithItsObject };

TEST(PopupBase, TimeStandsStillOnlyWhileAFreezingPopupIsOpen) {
  struct Case {
    const char* what;
    bool freezeTime;
    Leave leave;
  };
  const Case cases[] = {
      {"freezing, closed", true, Leave::Closes},
      {"freezing, hidden by someone else", true, Leave::HiddenFromOutside},
      {"freezing, destroyed with its scene", true, Leave::DestroyedWithItsObject},
      {"not freezing, closed", false, Leave::Closes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PopupScene scene;
    // One half rather than 1, so that restoring the earlier scale can be told from simply
    // resetting it to normal.
    Time::SetTimeScale(0.5f);  // what was there before is what comes back
    auto* popup = scene.Open("popup", {.freezeTime = c.freezeTime});
    EXPECT_FLOAT_EQ(Time::timeScale(), c.freezeTime ? 0.0f : 0.5f);
    scene.w.Step();
    switch (c.leave) {
      case Leave::Closes:
        popup->ClosePopup(true);
        break;
      case Leave::HiddenFromOutside:
        popup->gameObject().SetActive(false);
        break;
      case Leave::DestroyedWithItsObject:
        scene.w->DestroyImmediate(&popup->gameObject());
        break;
    }
    // No step runs between leaving and this check, so the scale has to be back by the time each of
    // the three calls returns. DestroyImmediate is used above for the same reason: a deferred
    // destroy would still be pending here.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // The scale is set through a static call and not through the scene, so it is put back for
    // whatever runs next.
    Time::SetTimeScale(1);
  }
}

TEST(PopupBase, ReportsItsResultOnceAndDestroysItself) {
  PopupScene scene;
  auto* popup = scene.Open("popup", {});
  // Taken while the object lives, because the raw popup pointer must not be used once the step
  // below has destroyed it. The reference turns false instead.
  engine::Ref<engine::GameObject> object(&popup->gameObject());
  scene.w.Step();
  EXPECT_EQ(PopupBase::Front(scene.w.world()), popup);
  popup->ClosePopup(false);
  popup->ClosePopup(true);  // a time-out and a click in the same frame
  // The first answer wins: false and then true leaves the single entry "popup: no", not two
  // entries and not the later one.
  EXPECT_EQ(scene.results, std::vector<std::string>{"popup: no"});
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(PopupBase::Front(scene.w.world()), nullptr)
      << "closed at once, though the object goes at the end of the frame";
  scene.w.Step();
  EXPECT_FALSE(object) << "the popup destroyed its own object";
}

TEST(PopupBase, AReusedPopupIsHiddenAndReportsOncePerShowing) {
  PopupScene scene;
  auto* popup = scene.Open("popup", {.freezeTime = true, .hideOnClose = true});
  scene.w.Step();
  popup->ClosePopup(true);
  scene.w.Step();
  // With hideOnClose the object survives the step that would otherwise remove it, so the pointer
  // stays usable for the second showing.
  ASSERT_TRUE(popup->IsAlive());
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // Activating the object again is all it takes to open a new showing. It may report once more, so
  // of the two closes that follow only the first adds an entry.
  popup->gameObject().SetActive(true);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "every showing stops time again";
  popup->ClosePopup(false);
  popup->ClosePopup(false);
  EXPECT_EQ(scene.results, (std::vector<std::string>{"popup: yes", "popup: no"}));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST(PopupBase, ItCoversItsParent) {
  PopupScene scene;
  auto* popup = scene.Open("popup", {});
  scene.w.Step();
  auto* rect = popup->GetComponent<engine::RectTransform>();
  // Open insets the rectangle by 40 and 30 on each side, so zero offsets can only come from the
  // popup stretching itself over its parent.
  EXPECT_EQ(rect->offsetMin(), (engine::Vector2{0, 0}));
  EXPECT_EQ(rect->offsetMax(), (engine::Vector2{0, 0}));
}

TEST(PopupBase, TheDefaultButtonOfThePopupInFrontIsPressed) {
  PopupScene scene;
  EXPECT_FALSE(PopupBase::PressFrontDefaultButton(scene.w.world())) << "no popup open";
  scene.Open("below", {});
  scene.Open("front", {});
  scene.w.Step();
  EXPECT_TRUE(PopupBase::PressFrontDefaultButton(scene.w.world()));
  EXPECT_EQ(scene.results, std::vector<std::string>{"front: yes"});
  // Lets the closed popup's object go, so that it no longer lies over the one below when the next
  // press comes.
  scene.w.Step();
  EXPECT_TRUE(PopupBase::PressFrontDefaultButton(scene.w.world()));
  EXPECT_EQ(scene.results, (std::vector<std::string>{"front: yes", "below: yes"}));

  // This popup still has its "ok" button, but defaultButton is left unset, so the press finds
  // nothing to click and the count of results stays at 2.
  scene.Open("no default", {.withDefault = false});
  scene.w.Step();
  EXPECT_FALSE(PopupBase::PressFrontDefaultButton(scene.w.world()));
  EXPECT_EQ(scene.results.size(), 2u);
}

TEST(PopupBase, AButtonSomethingCoversIsNotPressed) {
  PopupScene scene;
  auto* popup = scene.Open("popup", {});
  // Something drawn over the popup.
  ui_test::MakeRect(scene.w.world(), scene.canvas, "cover", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  scene.w.Step();
  // Being in front is not enough: the popup still counts as the front one, yet its button is
  // refused because the later sibling lies over it.
  EXPECT_EQ(PopupBase::Front(scene.w.world()), popup);
  EXPECT_FALSE(PopupBase::PressFrontDefaultButton(scene.w.world()));
  EXPECT_TRUE(scene.results.empty());
}

TEST(PopupBase, AScriptCanClickTheDefaultButtonAndStillClickByPath) {
  PopupScene scene;
  // Gives the word "default" in a script its meaning. Without it the first script line below would
  // have no popup button to go to.
  PopupBase::InstallScriptedDefaultClick();
  auto* other = ui_test::MakeRect(scene.w.world(), scene.canvas, "other", {0, 0}, {0, 0}, {100, 100}, {60, 60});
  int otherClicks = 0;
  auto* otherButton = other->gameObject().AddComponent<engine::Button>();
  otherButton->onClick.AddListener(engine::Bind(otherButton, [&otherClicks] { ++otherClicks; }));
  // The popup sits one level deeper than the canvas, so the scripted click has to find its button
  // through the front popup and not through a fixed path.
  scene.Open(
      "popup", {},
      &ui_test::MakeRect(scene.w.world(), scene.canvas, "deep", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false)->gameObject());
  scene.w->AddSystem(std::make_unique<engine::ScriptedInput>(
                         engine::ParseInputScript("3 click default\n5 click Canvas/other\n", "test")),
                     {engine::FramePhase::PollInput});
  // Six steps take the script past both of its lines, numbered 3 and 5. The popup has closed by
  // the second, which then goes by path to the other button.
  scene.w.Step(6);
  EXPECT_EQ(scene.results, std::vector<std::string>{"popup: yes"});
  EXPECT_EQ(otherClicks, 1);
}

TEST(PopupBase, BackPressesTheButtonOfThePopupInFrontOnly) {
  PopupScene scene;
  auto* below = scene.Open("below", {});
  scene.Open("front", {});
  scene.w.Step();
  ASSERT_TRUE(engine::BackKey::Press(scene.w.world()));
  EXPECT_EQ(scene.results, std::vector<std::string>{"front: yes"});
  scene.w.Step();
  EXPECT_EQ(PopupBase::Front(scene.w.world()), below);
  ASSERT_TRUE(engine::BackKey::Press(scene.w.world()));
  EXPECT_EQ(scene.results, (std::vector<std::string>{"front: yes", "below: yes"}));
  scene.w.Step();
  EXPECT_FALSE(engine::BackKey::Press(scene.w.world())) << "nothing left in front";
}

TEST(PopupBase, AChoiceMadeButStillShownTakesBackAndDoesNothing) {
  // The game-over popup, its choice made, stays drawn until the scene goes: back must not
  // reach what lies under it in the meantime, though it no longer counts as open.
  PopupScene scene;
  scene.Open("below", {});
  auto* front = scene.Open("front", {});
  scene.w.Step();
  // Begins the close without reporting a result and leaves the object active, which is the state
  // between a choice and the end of the scene.
  front->CloseButStayShown();
  // True means the key was taken, while the empty results below show that neither popup was
  // pressed by it.
  EXPECT_TRUE(engine::BackKey::Press(scene.w.world()));
  scene.w.Step();
  EXPECT_TRUE(scene.results.empty());
  EXPECT_NE(PopupBase::Front(scene.w.world()), front);
  // Once the closed popup is hidden it stops taking the key, and the next press reaches the popup
  // below.
  front->gameObject().SetActive(false);
  EXPECT_TRUE(engine::BackKey::Press(scene.w.world()));
  EXPECT_EQ(scene.results, std::vector<std::string>{"below: yes"});
}

TEST(PopupBase, APopupDestroyedWithItsObjectLeavesTheFront) {
  PopupScene scene;
  auto* below = scene.Open("below", {});
  auto* front = scene.Open("front", {});
  scene.w.Step();
  // Destroy takes effect with the step, not at once. The popup never goes through ClosePopup here,
  // so only the one below appears in the results.
  scene.w->Destroy(&front->gameObject());
  scene.w.Step();
  EXPECT_EQ(PopupBase::Front(scene.w.world()), below);
  ASSERT_TRUE(engine::BackKey::Press(scene.w.world()));
  EXPECT_EQ(scene.results, std::vector<std::string>{"below: yes"});
}

// Two worlds live side by side, so a front popup kept once for the whole process would show up in
// the wrong one. The popup opened last in the second world must not displace the first world's.
TEST(PopupBase, APopupIsInFrontOfItsOwnWorldOnly) {
  PopupScene one;
  PopupScene two;
  auto* popup = one.Open("popup", {});
  one.w.Step();
  EXPECT_EQ(PopupBase::Front(one.w.world()), popup);
  EXPECT_EQ(PopupBase::Front(two.w.world()), nullptr);
  EXPECT_FALSE(PopupBase::PressFrontDefaultButton(two.w.world()));
  EXPECT_FALSE(engine::BackKey::Press(two.w.world()));
  EXPECT_TRUE(one.results.empty());
  auto* other = two.Open("other", {});
  two.w.Step();
  EXPECT_EQ(PopupBase::Front(one.w.world()), popup) << "a popup opened later in another world";
  EXPECT_EQ(PopupBase::Front(two.w.world()), other);
}

}  // namespace
