// The back key over its world's front stack: a press goes to the layer opened last, and to it
// alone; layers that go or hide are passed over; every world has a stack of its own.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/front_stack.h"
#include "engine/core/world.h"
#include "engine/ui/back_key.h"
#include "engine/ui/input_script.h"
#include "support/headless_world.h"

namespace {

using engine::BackKey;
using testing_support::HeadlessWorld;

// An empty component is enough: the stack goes by the component, its enabled flag and whether its
// object is active.
struct Layer : engine::Component {
  QB_COMPONENT(Layer, engine::Component)
};

// Layers of one world; every press a layer takes is noted by its name.
struct Layers {
  // The handlers hold a pointer to this struct, so a Layers must stay where it was created while
  // its layers are open.
  HeadlessWorld w;
  std::vector<std::string> pressed;

  // `takesPress`: false for a layer that must not be left yet (it takes the press, does nothing).
  Layer* Open(const std::string& name, bool takesPress = true) {
    Layer* layer = w->CreateGameObject(name)->AddComponent<Layer>();
    Reopen(*layer, name, takesPress);
    return layer;
  }
  // Calls BackKey::Open for a layer that already exists. If it is still open, it moves to the top
  // instead of being listed twice.
  void Reopen(Layer& layer, const std::string& name, bool takesPress = true) {
    // The function type is spelled out because a lambda and nullptr have no common type. The name
    // is captured by value, as the handler runs long after this call has returned.
    BackKey::Open(layer, takesPress ? std::function<void()>([this, name] { pressed.push_back(name); }) : nullptr);
  }
  // Clears the notes first, so the result holds the presses of this call alone and an empty list
  // means that no handler ran.
  std::vector<std::string> Press(int times = 1) {
    pressed.clear();
    for (int i = 0; i < times; ++i) BackKey::Press(w.world());
    return pressed;
  }
};

using Names = std::vector<std::string>;

TEST(BackKey, APressGoesToTheLayerOpenedLastAndToItAlone) {
  Layers s;
  EXPECT_FALSE(BackKey::Press(s.w.world())) << "nothing open";
  Layer* bottom = s.Open("bottom");
  s.Open("middle");
  Layer* top = s.Open("top");
  EXPECT_EQ(s.Press(2), (Names{"top", "top"})) << "a press does not close what took it";
  BackKey::Close(*top);
  EXPECT_FALSE(BackKey::IsOpen(*top));
  EXPECT_EQ(s.Press(), Names{"middle"});
  // The bottom layer was never closed, so this tests moving an open one: it now lies above
  // "middle".
  s.Reopen(*bottom, "bottom");
  EXPECT_EQ(s.Press(), Names{"bottom"}) << "opened again, it is on top again";
  EXPECT_EQ(s.w->front().Front(), bottom);

  s.Open("not yet", /*takesPress=*/false);
  // The return value tells whether a layer took the press, not whether anything happened. An empty
  // handler gives true, while an empty stack gave false at the start of the test.
  EXPECT_TRUE(BackKey::Press(s.w.world())) << "a layer that must not be left still takes the press";
  EXPECT_EQ(s.Press(), Names{}) << "and nothing under it gets it";
}

// Each way of leaving is tried on a new pair of layers. None of them calls BackKey::Close, so the
// stack has to notice by itself that the top layer is gone or not showing.
TEST(BackKey, ALayerThatGoesOrHidesIsPassedOver) {
  struct Case {
    const char* what;
    std::function<void(Layers&, Layer&)> leave;
    std::function<void(Layers&, Layer&)> comeBack;  // null: it is gone for good
  };
  const Case cases[] = {
      {"destroyed at the end of the frame",
       [](Layers& s, Layer& l) {
         // Destroy takes effect at the end of the frame, so a step is needed before the layer is
         // really gone.
         s.w->Destroy(&l.gameObject());
         s.w.Step();
       },
       nullptr},
      {"destroyed at once", [](Layers& s, Layer& l) { s.w->DestroyImmediate(&l.gameObject()); }, nullptr},
      {"hidden", [](Layers&, Layer& l) { l.gameObject().SetActive(false); },
       [](Layers&, Layer& l) { l.gameObject().SetActive(true); }},
      {"disabled", [](Layers&, Layer& l) { l.SetEnabled(false); }, [](Layers&, Layer& l) { l.SetEnabled(true); }},
      {"under a hidden parent",
       [](Layers& s, Layer& l) {
         // The layer's own active flag stays on here. Only its parent is off, so the check has to
         // look at the whole chain of parents.
         l.transform().SetParent(&s.w->CreateGameObject("parent")->transform());
         l.transform().parent()->gameObject().SetActive(false);
       },
       [](Layers&, Layer& l) { l.transform().parent()->gameObject().SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layers s;
    Layer* below = s.Open("below");
    Layer* top = s.Open("top");
    c.leave(s, *top);
    EXPECT_EQ(s.w->front().Front(), below);
    EXPECT_EQ(s.Press(), Names{"below"});
    if (c.comeBack) {
      c.comeBack(s, *top);
      // No Open is called on the return. The hidden layer kept its entry and is in front again as
      // soon as it shows.
      EXPECT_EQ(s.Press(), Names{"top"}) << "it kept its place";
    }
  }
}

TEST(BackKey, AHandlerMayCloseItselfAndOpenAnother) {
  Layers s;
  Layer* below = s.Open("below");
  Layer* top = s.w->CreateGameObject("top")->AddComponent<Layer>();
  // The handler closes its own layer and still uses its captures afterwards, so the stack must
  // keep a handler alive until it returns, even when its entry has been removed.
  BackKey::Open(*top, [&s, top] {
    s.pressed.push_back("top");
    BackKey::Close(*top);
    s.Open("next");
  });
  // "next" is opened while this press is being handled, and it must not receive the same press.
  EXPECT_EQ(s.Press(), Names{"top"});
  EXPECT_EQ(s.Press(), Names{"next"});
  EXPECT_TRUE(BackKey::IsOpen(*below));
}

TEST(FrontStack, EachWorldHasAStackOfItsOwn) {
  Layers kept;
  Layer* keptLayer = kept.Open("kept");
  {
    // The inner scope ends the second world while the first lives on, so the last check also
    // covers what its teardown might do to a stack that was shared.
    Layers other;
    Layer* otherLayer = other.Open("other");
    EXPECT_EQ(other.Press(), Names{"other"});
    EXPECT_EQ(kept.pressed, Names{}) << "the press of one world reaches none of another";
    EXPECT_FALSE(kept.w->front().IsOpen(*otherLayer));
    EXPECT_FALSE(other.w->front().IsOpen(*keptLayer));
    EXPECT_EQ(kept.w->front().Front(), keptLayer);
    EXPECT_EQ(other.w->front().Front(), otherLayer);
    BackKey::Close(*otherLayer);
    EXPECT_FALSE(BackKey::Press(other.w.world())) << "its only layer closed";
  }
  EXPECT_EQ(kept.Press(), Names{"kept"}) << "a world gone leaves the other's stack as it was";
}

TEST(BackKeySystem, TheKeyOfAFrameGoesToTheLayerInFront) {
  Layers s;
  s.Open("below");
  s.Open("top");
  s.w->AddSystem(
      std::make_unique<engine::ScriptedInput>(engine::ParseInputScript("2 key down Escape\n3 key up Escape\n", "test")),
      {engine::FramePhase::PollInput});
  // Nothing here calls BackKey::Press. The script puts the key down on frame 2 and up on frame 3,
  // and the four steps carry it through the world to the front layer.
  s.w.Step(4);
  EXPECT_EQ(s.pressed, Names{"top"}) << "one press a key down, held or not";
}

}  // namespace
