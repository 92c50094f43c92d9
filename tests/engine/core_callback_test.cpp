// Stored callbacks: the bound forms stop once their owner is destroyed, and a bare lambda cannot
// slip into a callback field unguarded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/world.h"
#include "support/headless_world.h"

namespace {

using engine::Callback;
using engine::GameObject;
using testing_support::HeadlessWorld;

struct Counter : engine::Component {
  QB_COMPONENT(Counter, engine::Component)
 public:
  int* total = nullptr;  // outside the component, so calls after its end still show
  void Add(int n) { *total += n; }
};

// A plain Lifetime owner (not a component), freed for real by the test.
struct Owner : engine::Lifetime {
  int calls = 0;
  void Hit() { ++calls; }
};

void PlainFunction(int) {}

using Lambda = decltype([](int) {});
static_assert(!std::is_convertible_v<Lambda, Callback<int>>, "a bare lambda must not become a callback");
static_assert(!std::is_convertible_v<void (*)(int), Callback<int>>, "nor a bare function");
static_assert(std::is_convertible_v<decltype(engine::Bind(std::declval<Counter*>(), &Counter::Add)), Callback<int>>);
static_assert(
    std::is_convertible_v<decltype(engine::Bind(std::declval<Counter*>(), std::declval<Lambda>())), Callback<int>>);
// A bound function that cannot take the callback's arguments is refused.
static_assert(!std::is_convertible_v<decltype(engine::Bind(std::declval<Counter*>(), std::declval<Lambda>())),
                                     Callback<std::string>>);

TEST(CoreCallback, BoundLambdasAndMethodsDoNothingOnceTheOwnerIsDestroyed) {
  HeadlessWorld w;
  GameObject* g = w->CreateGameObject("g");
  auto* counter = g->AddComponent<Counter>();
  int total = 0;
  counter->total = &total;
  Callback<int> method = engine::Bind(counter, &Counter::Add);
  Callback<int> lambda = engine::Bind(counter, [counter](int n) { counter->Add(n); });
  engine::Event<int> event;
  engine::Subscription subscription = event.Subscribe(engine::Bind(counter, &Counter::Add));

  method(1);
  lambda(10);
  event.Invoke(100);
  EXPECT_EQ(total, 111);
  EXPECT_TRUE(method);
  EXPECT_TRUE(lambda);

  w->DestroyImmediate(counter);
  EXPECT_FALSE(method);
  EXPECT_FALSE(lambda);
  method(1);
  lambda(1);
  event.Invoke(1);
  EXPECT_EQ(total, 111);
}

TEST(CoreCallback, AnOwnerFreedOutsideTheWorldStopsItsCallbacksToo) {
  auto owner = std::make_unique<Owner>();
  Owner* raw = owner.get();
  Callback<> method = engine::Bind(raw, &Owner::Hit);
  auto guarded = engine::Bind(raw, [raw] { raw->Hit(); });  // kept as it is, not yet a Callback
  method();
  guarded();
  EXPECT_EQ(owner->calls, 2);
  owner.reset();
  EXPECT_FALSE(method);
  EXPECT_FALSE(guarded);
  method();
  guarded();
}

TEST(CoreCallback, UnguardedEmptyAndOwnerlessCallbacks) {
  int calls = 0;
  auto unguarded = Callback<>::Unguarded([&calls] { calls += 100; });
  Callback<int> plain = Callback<int>::Unguarded(&PlainFunction);
  Callback<> noOwner = engine::Bind(static_cast<Owner*>(nullptr), [&calls] { ++calls; });
  unguarded();
  plain(1);
  noOwner();
  EXPECT_EQ(calls, 100);
  EXPECT_TRUE(plain);
  EXPECT_FALSE(noOwner);

  Callback<> empty;
  EXPECT_FALSE(empty);
  empty();  // invoking an unset callback is a no-op
  unguarded = nullptr;
  EXPECT_FALSE(unguarded);
  unguarded();
  EXPECT_EQ(calls, 100);
}

}  // namespace
