// Which world the static helpers act on: only the one made current, never merely the newest, and
// never one that has been destroyed.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/single_instance_component.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/headless_world.h"

namespace {

using engine::CurrentWorldScope;
using engine::World;
using testing_support::HeadlessWorld;

// Carries no behaviour; it only gives FindObjectOfType a type to look for.
struct Marker : engine::Component {
  QB_COMPONENT(Marker, engine::Component)
};

class Unique : public engine::SingleInstanceComponent<Unique> {
  QB_COMPONENT(Unique, engine::SingleInstanceComponent<Unique>)
};

TEST(CurrentWorld, ASecondWorldTakesOverNeitherTimeNorLookups) {
  HeadlessWorld main;
  main.Step(3);
  World preview;
  // Constructing a world does not make it current.
  EXPECT_EQ(World::Current(), &main.world());
  engine::GameObject* thing = preview.CreateGameObject("preview thing");
  thing->AddComponent<Marker>();
  preview.Frame(0.5f);
  // Three steps of the main world; the preview's own frame is not added.
  EXPECT_EQ(engine::Time::frameCount(), 3) << "time is the current world's";
  EXPECT_EQ(engine::FindObjectOfType<Marker>(), nullptr) << "lookups stay in the current world";

  // Destroying goes through the object's own world, whichever is current.
  const engine::Ref<engine::GameObject> ref(thing);
  engine::Destroy(thing);
  // The destroy is queued in the preview world, so a frame of the main world leaves the object
  // alive and the preview's next frame ends it.
  main.Step();
  EXPECT_TRUE(ref) << "the current world does not end another world's object";
  preview.Frame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(preview.AllObjects().empty());
}

TEST(CurrentWorld, AScopeMakesAWorldCurrentAndRestoresThePreviousOne) {
  HeadlessWorld main;
  World a, b;
  {
    CurrentWorldScope useA(a);
    EXPECT_EQ(World::Current(), &a);
    {
      CurrentWorldScope useB(b);
      EXPECT_EQ(World::Current(), &b);
    }
    EXPECT_EQ(World::Current(), &a);
    // A direct MakeCurrent inside a scope lasts only until the scope ends, which puts back the
    // world it saved and not the last one set.
    b.MakeCurrent();
    EXPECT_EQ(World::Current(), &b);
  }
  EXPECT_EQ(World::Current(), &main.world()) << "a scope restores what was current when it began";
}

TEST(CurrentWorld, ADestroyedWorldIsNeverCurrent) {
  {
    auto plain = std::make_unique<World>();
    plain->MakeCurrent();
    plain.reset();
    EXPECT_EQ(World::Current(), nullptr) << "destroying the current world clears it";
  }
  HeadlessWorld main;
  {
    auto scoped = std::make_unique<World>();
    CurrentWorldScope use(*scoped);
    // The scope is still open when its world goes. Control returns to the main world at once, and
    // the scope's own end afterwards must not change that.
    scoped.reset();
    EXPECT_EQ(World::Current(), &main.world()) << "a scoped world hands back to the one before it";
  }
  EXPECT_EQ(World::Current(), &main.world());
  {
    auto before = std::make_unique<World>();
    before->MakeCurrent();
    World inner;
    {
      CurrentWorldScope use(inner);
      // The scope saved this world as the one to restore. Once it is gone the scope leaves no
      // world current, rather than a dangling pointer or the older main world.
      before.reset();
    }
    EXPECT_EQ(World::Current(), nullptr) << "the world the scope saved is gone: nothing to restore";
  }
}

TEST(CurrentWorld, EachWorldHasItsOwnSingleInstance) {
  HeadlessWorld main;
  Unique* mine = main->CreateGameObject("mine")->AddComponent<Unique>();
  World preview;
  engine::GameObject* copy = preview.CreateGameObject("copy");
  Unique* theirs = copy->AddComponent<Unique>();
  // A frame is run so that a removal put off to its end would show in the check below.
  preview.Frame(0.02f);
  ASSERT_NE(copy->GetComponent<Unique>(), nullptr) << "another world's instance does not remove it";
  EXPECT_EQ(Unique::Instance(), mine);
  {
    CurrentWorldScope usePreview(preview);
    // Instance looks in the current world, so the same call gives a different object inside the
    // scope.
    EXPECT_EQ(Unique::Instance(), theirs);
  }
  EXPECT_EQ(Unique::Instance(), mine);
}

}  // namespace
