// Clips: sprite and property tracks through registered setters, animation events once per
// pass, loading controllers and clips by name, and the simple Animation clip player.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animated_properties.h"
#include "engine/animation/animation.h"
#include "engine/animation/animation_events.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/core/component_registry.h"
#include "engine/core/template_asset.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/resources.h"
#include "support/headless_world.h"

namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::Color;
using engine::GameObject;
using engine::Time;
using testing_support::HeadlessWorld;

// Plays animation clips in a headless world and checks on which frame each value, sprite or event
// reaches a component. Setters and event methods are registered once for the suite with global
// tables, and clips from inline JSON or the fixtures folder then reach the fake components through
// them. The fakes record what they receive, so tests compare whole histories rather than only the
// last value. A sixteenth of a second is exact in binary, so key times such as 0.25 s fall on a
// frame exactly, four frames after the entry frame.
constexpr float kDt = 1.0f / 16.0f;  // see animator_test.cpp for the frame arithmetic

// Stand-ins for the renderer and the audio source, which register their own properties.
class FakeSpriteRenderer : public engine::Component {
  QB_COMPONENT(FakeSpriteRenderer, engine::Component)
 public:
  // Holds every write, not just the latest, so a setter called again without a change of sprite
  // would show up as an extra entry.
  std::vector<std::pair<int, std::string>> sprites;  // frame, sprite
  Color color;
};

class FakeAudio : public engine::Component {
  QB_COMPONENT(FakeAudio, engine::Component)
 public:
  // Starts outside the 0 to 1 that the fade clip writes, so an untouched volume cannot be taken
  // for a written one.
  float volume = -1;
  int writes = 0;
};

// The fixed underlying type makes every int a valid value, so events may carry numbers such as 9
// or 5 that have no enumerator.
enum class Attack : int { FireLeft = 0, FireSpecial = 3 };

class EventTarget : public engine::Component {
  QB_COMPONENT(EventTarget, engine::Component)
 public:
  std::vector<std::pair<int, int>> fires;  // frame, argument
  int roars = 0;
  bool destroyOnFire = false;
  void StartFire(Attack type) {  // the event's int arrives as the enumeration
    fires.push_back({Time::frameCount(), static_cast<int>(type)});
    // Must stay the last statement: it destroys this very component, and no member may be touched
    // afterwards. The call is recorded before it for the same reason.
    if (destroyOnFire) world().DestroyImmediate(&gameObject());
  }
  void Roar() { ++roars; }
};

class AnimatorClipTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. Registration has to come before any clip or template
  // is loaded, since loading looks up component types and sprite names.
  static void SetUpTestSuite() {
    engine::ComponentRegistry::Global().Register<FakeSpriteRenderer>();
    // The first function applies a sprite. The second tells whether a name exists and is asked at
    // load time; here each name that begins with "missing" counts as unknown, because rfind from
    // position 0 can only match at the start.
    engine::AnimatedProperties::RegisterSprite<FakeSpriteRenderer>(
        "sprite",
        [](FakeSpriteRenderer& r, const std::string& s) {
          r.sprites.push_back({Time::frameCount(), s});
        },
        [](const std::string& s) { return s.rfind("missing", 0) != 0; });
    engine::AnimatedProperties::RegisterColor<FakeSpriteRenderer>("color",
                                                                  [](FakeSpriteRenderer& r, Color c) { r.color = c; });
    engine::AnimatedProperties::RegisterFloat<FakeAudio>("volume", [](FakeAudio& a, float v) {
      a.volume = v;
      ++a.writes;
    });
    engine::AnimationEvents::Register<EventTarget>("StartFire", &EventTarget::StartFire);
    engine::AnimationEvents::Register<EventTarget>("Roar", &EventTarget::Roar);
  }
  // Names such as "anim/runner" are looked up under this root. It is shared state, so TearDown
  // clears it for the tests that follow.
  void SetUp() override { engine::Resources::SetRoot(QB_SOURCE_DIR "/tests/engine/fixtures"); }
  void TearDown() override { engine::Resources::SetRoot({}); }

  // Gives the object an animator whose controller is built from inline JSON, so each test can show
  // its states and events beside its expectations. Call it before stepping the world, so that the
  // first frame is the entry frame the expected numbers count from.
  Animator* AddAnimator(GameObject* g, const char* controllerJson) {
    auto* a = g->AddComponent<Animator>();
    a->controller = engine::Asset<AnimatorController>(
        "test", AnimatorController::FromJson(engine::Json::parse(controllerJson), "test.json"));
    return a;
  }

  HeadlessWorld w{kDt};
};

TEST_F(AnimatorClipTest, TracksDriveSpritesPropertiesAndFlagsAtTheirKeyTimes) {
  auto knight = engine::TemplateAsset::FromText(R"({"name": "Knight",
    "components": [{"type": "Animator", "controller": "anim/runner"}],
    "children": [{"name": "Body", "components": [{"type": "FakeSpriteRenderer"}]}, {"name": "Dust"}]})",
                                                "knight.json");
  GameObject* g = knight->Instantiate(w.world(), nullptr, nullptr, nullptr);
  auto* animator = g->GetComponent<Animator>();
  ASSERT_TRUE(animator && animator->controller);
  GameObject& body = g->transform().Find("Body")->gameObject();
  GameObject& dust = g->transform().Find("Dust")->gameObject();
  auto* renderer = body.GetComponent<FakeSpriteRenderer>();

  w.Step(13);  // the run loop is 0.75 s: 12 frames after its entry it starts again
  using Sets = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(renderer->sprites, (Sets{{1, "run_0"}, {5, "run_1"}, {9, "run_2"}, {13, "run_0"}}))
      << "the setter runs when the frame changes, not every step";
  w.Step(4);  // 0.25 s into the second pass: half-way up the linear track
  EXPECT_FLOAT_EQ(body.transform().localPosition().y, 0.5f);

  // The change is only picked up by the next step, and in that same step the new state already
  // writes its values at time 0: sprite, colour, scale and the hidden dust.
  animator->SetBool("isJumping", true);
  w.Step();  // frame 18
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Jump");
  EXPECT_EQ(renderer->sprites.back(), (std::pair<int, std::string>{18, "jump_0"}));
  EXPECT_FALSE(dust.activeSelf());
  EXPECT_EQ(renderer->color, Color::white());
  EXPECT_EQ(g->transform().localScale(), engine::Vector3(1.2f, 0.8f, 1)) << "a key's missing z keeps 1 for scales";
  // Four frames are 0.25 s into the jump, half-way along the colour track from white to (0, 0, 0,
  // 0.5): red is 0.5 and alpha 0.75.
  w.Step(4);
  EXPECT_TRUE(dust.activeSelf());
  EXPECT_NEAR(renderer->color.r, 0.5f, 1e-6);
  EXPECT_NEAR(renderer->color.a, 0.75f, 1e-6);
  w.Step(10);
  EXPECT_EQ(renderer->color, Color(0, 0, 0, 0.5f)) << "the last key holds after a clip that does not loop";

  animator->SetBool("isJumping", false);
  w.Step();
  EXPECT_EQ(renderer->sprites.back().second, "run_0") << "a state entered again writes its frame again";
}

// The first key is valid and the second is not, so the message must name the exact key, with its
// file and its path in the JSON. Either a clip that loads or an exception of another type fails
// the test.
TEST_F(AnimatorClipTest, AClipNamingAMissingSpriteFailsToLoad) {
  const auto json = engine::Json::parse(R"({"tracks": [{"component": "FakeSpriteRenderer", "property": "sprite",
      "keys": [{"time": 0, "value": "run_0"}, {"time": 0.1, "value": "missing_1"}]}]})");
  try {
    AnimationClip::FromJson(json, "anim/clips/run.json", "run");
    ADD_FAILURE() << "loaded";
  } catch (const engine::FieldError& e) {
    EXPECT_STREQ(e.what(), "anim/clips/run.json: tracks[0].keys[1].value: no sprite named 'missing_1'");
  }
}

TEST_F(AnimatorClipTest, EventCallsItsMethodOncePerPassThroughItsTime) {
  GameObject* boss = w->CreateGameObject("Boss");
  auto* target = boss->AddComponent<EventTarget>();
  AddAnimator(boss, R"({"states": [{"name": "Attack", "clip": {"length": 0.5, "loop": true, "events": [
      {"time": 0.25, "function": "StartFire", "int": 3}, {"time": 0, "function": "Roar"}]}}]})");
  GameObject* dog = w->CreateGameObject("Dog");
  auto* once = dog->AddComponent<EventTarget>();
  AddAnimator(dog, R"({"states": [{"name": "Bark", "clip": {"length": 0.25, "events": [
      {"time": 0.25, "function": "StartFire", "int": 9}]}}]})");

  w.Step(33);  // two seconds of playing after the entry frame
  // Frame 1 enters the state at time 0, and 0.25 s later is frame 5. A pass of 0.5 s is 8 frames,
  // hence 13, 21 and 29. Frame 33 is exactly 2 s in and begins the fifth pass, which accounts for
  // the fifth roar.
  EXPECT_EQ(target->fires, (std::vector<std::pair<int, int>>{{5, 3}, {13, 3}, {21, 3}, {29, 3}}));
  EXPECT_EQ(target->roars, 5) << "time 0 of the first pass and of each pass after";
  EXPECT_EQ(once->fires, (std::vector<std::pair<int, int>>{{5, 9}})) << "a clip that does not loop passes once";
}

// All three events are due on the same frame and the first handler destroys the object, so the
// other two have no receiver left and must be dropped silently. The second animator shows that
// removing one during the update does not keep the others from being stepped. The destroyed target
// is not read again.
TEST_F(AnimatorClipTest, EventsStopWhenAHandlerDestroysTheObject) {
  GameObject* g = w->CreateGameObject("Bullet");
  auto* target = g->AddComponent<EventTarget>();
  target->destroyOnFire = true;
  AddAnimator(g, R"({"states": [{"name": "Fly", "clip": {"length": 0.5, "events": [
      {"time": 0.25, "function": "StartFire", "int": 1}, {"time": 0.25, "function": "StartFire", "int": 2},
      {"time": 0.25, "function": "Roar"}]}}]})");
  GameObject* other = w->CreateGameObject("Other");
  auto* otherTarget = other->AddComponent<EventTarget>();
  AddAnimator(other, R"({"states": [{"name": "Fly", "clip": {"length": 0.5, "events": [
      {"time": 0.25, "function": "StartFire", "int": 5}]}}]})");
  engine::Debug::Capture capture;
  w.Step(10);
  EXPECT_EQ(otherTarget->fires.size(), 1u) << "the other animators step on";
  EXPECT_TRUE(capture.lines().empty()) << "nothing reported for the events skipped";
}

TEST_F(AnimatorClipTest, EventWithoutReceiverIsReportedOnce) {
  GameObject* g = w->CreateGameObject("Mute");
  AddAnimator(g, R"({"states": [{"name": "Loop", "clip": {"length": 0.25, "loop": true, "events": [
      {"time": 0.125, "function": "DogRoar"}]}}]})");
  engine::Debug::Capture capture;
  // The event is passed on frames 3, 7, 11, 15 and 19, so five passes must produce a single line.
  w.Step(20);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.ContainsError("'DogRoar'"));
}

TEST_F(AnimatorClipTest, ClipPlayerFadesAVolumeForwardsAndBackwardsThenStops) {
  auto fade = engine::Asset<AnimationClip>::Load("anim/clips/fade");
  ASSERT_EQ(fade->name, "fade");
  GameObject* g = w->CreateGameObject("ReturnedAudioPlayObject");
  auto* audio = g->AddComponent<FakeAudio>();
  auto* anim = g->AddComponent<Animation>();
  // Switched off before the clip is set and before the first frame, so nothing starts until Play
  // is called.
  anim->playAutomatically = false;
  anim->SetClip(fade);
  w.Step(3);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(audio->writes, 0);

  // Fade in.
  engine::AnimationState* s = anim->GetState("fade");
  // The same state is used again for the fade-out below, so a null here has to stop the test.
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(anim->Play());
  // The clip lasts 0.5 s, or 8 frames, and raises the volume evenly from 0 to 1; four frames give
  // 0.5.
  w.Step(4);
  EXPECT_FLOAT_EQ(audio->volume, 0.5f);
  EXPECT_TRUE(anim->IsPlaying("fade"));
  w.Step(4);
  EXPECT_FLOAT_EQ(audio->volume, 1.0f);
  EXPECT_FALSE(anim->IsPlaying()) << "a clip that does not loop stops at its end";
  EXPECT_FLOAT_EQ(s->time, 0) << "and rewinds";

  // Fade out: backwards from the end, as a fade-out routine sets it up.
  s->time = s->length();
  s->speed = -1;
  anim->Play();
  EXPECT_FLOAT_EQ(s->time, 0.5f) << "Play does not rewind";
  // Two frames back from 0.5 s is 0.375 s, three quarters of the clip, hence 0.75. The six after
  // that reach time 0, where a backward pass stops.
  w.Step(2);
  EXPECT_FLOAT_EQ(audio->volume, 0.75f);
  w.Step(6);
  EXPECT_FLOAT_EQ(audio->volume, 0.0f);
  EXPECT_FALSE(anim->IsPlaying());
}

// The component comes disabled from its template, so automatic play has to wait for SetEnabled,
// which starts the clip at once without a frame between.
TEST_F(AnimatorClipTest, ClipPlayerPlaysAutomaticallyWhenEnabledAndStopsWhenDisabled) {
  auto wobble = engine::TemplateAsset::FromText(R"({"name": "Group",
    "components": [{"type": "Animation", "enabled": false, "clip": "anim/clips/run"}],
    "children": [{"name": "Body", "components": [{"type": "FakeSpriteRenderer"}]}]})",
                                                "group.json");
  GameObject* g = wobble->Instantiate(w.world(), nullptr, nullptr, nullptr);
  auto* anim = g->GetComponent<Animation>();
  auto* renderer = g->transform().Find("Body")->gameObject().GetComponent<FakeSpriteRenderer>();
  w.Step(5);
  EXPECT_TRUE(renderer->sprites.empty());
  anim->SetEnabled(true);
  EXPECT_TRUE(anim->IsPlaying("run"));
  w.Step(20);
  // Six writes are the first frame and five changes. The clip has three sprites over 0.75 s, so
  // the later ones can only come from a second pass.
  EXPECT_EQ(renderer->sprites.size(), 6u) << "its first frame, then a change every 0.25 s for 1.25 s: it loops";
  anim->SetEnabled(false);
  EXPECT_FALSE(anim->IsPlaying());
  // Taken after disabling, so any write in the next 20 frames would change the count.
  const size_t seen = renderer->sprites.size();
  w.Step(20);
  EXPECT_EQ(renderer->sprites.size(), seen);
}

}  // namespace
