// Pointers reach the topmost target; a click is a press and a release on it; what is disabled,
// not interactable or behind a group that lets pointers through does not take it.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/input_script.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine/ui_test_scene.h"
#include "support/headless_world.h"

namespace {

using engine::Vector2;
using testing_support::HeadlessWorld;

// Two buttons on top of each other in the middle of a 1280x720 screen; B is drawn later.
struct Buttons {
  // The members below are initialised before this body runs, so the world exists and the counters
  // are already 0 when the buttons bind to them.
  Buttons() {
    canvas = ui_test::MakeCanvas(w.world());
    a = AddButton("A", canvas, aClicks);
    // B hangs under Holder while A sits directly on the canvas, so a group added to Holder, or
    // hiding it, affects B and leaves A alone.
    holder = ui_test::MakeRect(w.world(), canvas, "Holder", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    b = AddButton("B", &holder->gameObject(), bClicks);
  }
  engine::Button* AddButton(const char* name, engine::GameObject* parent, int& counter) {
    auto* rt = ui_test::MakeRect(w.world(), parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 150}, {0, 0});
    auto* button = rt->gameObject().AddComponent<engine::Button>();
    // The listener keeps a reference to a counter inside this object, so a Buttons must stay where
    // it was built. A copy's buttons would count into the original.
    button->onClick.AddListener([&counter] { ++counter; });
    return button;
  }
  // Press and release are both delivered before this returns: the tests read the counters straight
  // after it, without another frame.
  void Tap(Vector2 p) { engine::ScriptedInput::TapHandler()(w.world(), p.x, p.y); }

  // Declared before the world so that it is built first and destroyed last, and the screen size
  // holds for the world's whole life.
  ui_test::ScreenSize screen{1280, 720};
  HeadlessWorld w;
  engine::GameObject* canvas;
  engine::RectTransform* holder;
  engine::Button* a;
  engine::Button* b;
  int aClicks = 0, bClicks = 0;
  const Vector2 middle{640, 360};
};

class UiClick : public ::testing::Test, public Buttons {};

TEST_F(UiClick, TheTopmostTargetTakesTheClick) {
  w.Step();
  Tap(middle);
  EXPECT_EQ(bClicks, 1);
  EXPECT_EQ(aClicks, 0);
  Tap({20, 20});  // nothing there
  EXPECT_EQ(bClicks, 1);
}

TEST_F(UiClick, AClickIsAPressAndAReleaseOnTheSameTarget) {
  w.Step();
  auto& input = w->input();
  input.PointerDown(1, middle);
  w.Step();
  EXPECT_TRUE(b->isPressed());
  input.PointerMove(1, {20, 20});
  input.PointerUp(1, {20, 20});
  w.Step();
  EXPECT_EQ(bClicks, 0) << "released elsewhere";
  EXPECT_FALSE(b->isPressed());
  input.PointerDown(1, {20, 20});
  // Moving onto B before the release is not enough, because the target under the press has to
  // match, and this press hit nothing.
  input.PointerMove(1, middle);
  input.PointerUp(1, middle);
  w.Step();
  EXPECT_EQ(bClicks, 0) << "pressed elsewhere";
  // Two fingers at once are two pointers.
  input.PointerDown(1, middle);
  input.PointerDown(2, middle);
  input.PointerUp(2, middle);
  input.PointerUp(1, middle);
  w.Step();
  // The presses overlap and end in the opposite order, so each pointer must remember its own
  // pressed target for both clicks to count.
  EXPECT_EQ(bClicks, 2);
}

// An expected 0, 0 means B still takes the pointer away from A but does nothing with it. 1, 0
// means the pointer passes through to A.
TEST(UiClickCases, WhatDoesNotTakeTheClick) {
  struct Case {
    const char* what;
    std::function<void(Buttons&)> change;
    int aClicks, bClicks;
  };
  const Case cases[] = {
      {"B not interactable: it covers A and does nothing", [](Buttons& t) { t.b->SetInteractable(false); }, 0, 0},
      {"B's button disabled: its picture still covers A", [](Buttons& t) { t.b->SetEnabled(false); }, 0, 0},
      {"B's group not interactable",
       [](Buttons& t) { t.holder->gameObject().AddComponent<engine::CanvasGroup>()->interactable = false; }, 0, 0},
      {"B's group lets pointers through",
       [](Buttons& t) { t.holder->gameObject().AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; }, 1, 0},
      {"B's group fully transparent",
       [](Buttons& t) { t.holder->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0; }, 1, 0},
      {"B hidden", [](Buttons& t) { t.b->gameObject().SetActive(false); }, 1, 0},
      {"B's picture not a raycast target",
       [](Buttons& t) { t.b->GetComponent<engine::Image>()->raycastTarget = false; }, 1, 0},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that one change can't leak into the next, and changed before
    // its first frame.
    Buttons t;
    c.change(t);
    t.w.Step();
    t.Tap(t.middle);
    EXPECT_EQ(t.aClicks, c.aClicks) << c.what;
    EXPECT_EQ(t.bClicks, c.bClicks) << c.what;
  }
}

TEST_F(UiClick, ScriptedClicksByPathGoThroughTheSameDispatch) {
  w.Step();
  engine::Debug::Capture log;
  EXPECT_TRUE(engine::ScriptedInput::ClickHandler()(w.world(), "Canvas/Holder/B"));
  EXPECT_EQ(bClicks, 1);
  // The path names the button to click, but the pointer still lands on whatever is topmost there.
  // The handler returns false when that is another object, and also when the path finds nothing.
  EXPECT_FALSE(engine::ScriptedInput::ClickHandler()(w.world(), "Canvas/A")) << "covered by B";
  EXPECT_EQ(aClicks, 0);
  EXPECT_FALSE(engine::ScriptedInput::ClickHandler()(w.world(), "Canvas/Nothing"));
  holder->gameObject().SetActive(false);
  // No frame runs after Holder is hidden, so the dispatch must notice the change at once.
  EXPECT_TRUE(engine::ScriptedInput::ClickHandler()(w.world(), "Canvas/A"));
  EXPECT_EQ(aClicks, 1);
}

TEST_F(UiClick, AToggleFlipsAndTellsItsListeners) {
  b->gameObject().SetActive(false);
  // Button and toggle share one object here, and the button, added first, would otherwise take the
  // click.
  a->SetEnabled(false);  // the pointer goes to the first enabled target on the object
  auto* toggle = a->gameObject().AddComponent<engine::Toggle>();
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  w.Step();
  Tap(middle);
  Tap(middle);
  toggle->SetIsOnWithoutNotify(false);
  toggle->SetIsOn(false);  // no change, no call
  // The toggle starts on, so the first tap reports false and the second true. SetIsOnWithoutNotify
  // then turns it off silently, which makes the SetIsOn(false) after it no change.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  toggle->SetInteractable(false);
  Tap(middle);
  EXPECT_FALSE(toggle->isOn());
}

// The counting listener was added first, so it runs before this one clears the list, itself
// included, in the middle of the call. The first tap counts 1 and the second finds no listeners.
TEST_F(UiClick, AListenerMayRemoveEveryListenerWhileTheClickRuns) {
  b->onClick.AddListener([this] { b->onClick.RemoveAllListeners(); });
  w.Step();
  Tap(middle);
  Tap(middle);
  EXPECT_EQ(bClicks, 1);
}

}  // namespace
