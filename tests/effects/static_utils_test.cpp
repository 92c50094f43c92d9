// Renderer fades, alpha, hexadecimal and random colours, interface rectangles and screen edges.

#include "effects/static_utils.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/rect_transform.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::Color32;
using engine::Vector3;
using testing_support::HeadlessWorld;

// Owns the fades under test.
class FadeOwner : public engine::Component {
  QB_COMPONENT(FadeOwner, engine::Component)
};

// Two sprites of the same colour and a separate owner for the coroutines, so the owner or one
// sprite can be destroyed while the rest live on. The three colour channels differ from each
// other, which lets a test see a write to the wrong one.
class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = w->CreateGameObject("owner")->AddComponent<FadeOwner>();
    for (int i = 0; i < 2; ++i) {
      auto* r = w->CreateGameObject("part")->AddComponent<engine::SpriteRenderer>();
      r->color = engine::Color(1, 0.5f, 0.25f, 1);
      sprites.push_back(r);
    }
    w.Step();
  }
  std::uint8_t Alpha(int i = 0) const { return Color32::From(sprites[static_cast<size_t>(i)]->color).a; }
  // Each callback made here adds to the same counter, so the counts of successive fades in one
  // test add up.
  engine::Callback<> Count() {
    return engine::Callback<>::Unguarded([this] { ++calls; });
  }

  HeadlessWorld w{0.02f};
  FadeOwner* owner = nullptr;
  std::vector<engine::SpriteRenderer*> sprites;
  int calls = 0;
};

// One fade and the alpha it should show. The step is the change per frame, and the first entry of
// alphas is the value right after the coroutine starts, before any frame has run.
struct FadeCase {
  const char* name;
  bool fadeOut;
  float step;
  float target;
  std::vector<int> alphas;  // the alpha byte of each frame, the last one where it stops
};

// GoogleTest finds this function by argument lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class FadeSteps : public FadeTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeSteps, StopOnTheFirstFrameAtOrPastTheTargetAndCallBackOnce) {
  const FadeCase& c = GetParam();
  owner->StartCoroutine(StaticUtils::FadeRenderer(c.fadeOut, StaticUtils::Refs(sprites), c.step, Count(), c.target, 0));
  // With no delay the first step is taken inside StartCoroutine, so the first alpha is read before
  // the world steps.
  std::vector<int> seen{Alpha()};
  for (size_t frame = 1; frame < c.alphas.size(); ++frame) {
    // Checked ahead of each step, so the callback can only have come on the frame that shows the
    // last alpha.
    EXPECT_EQ(calls, 0) << "before frame " << frame;
    w.Step();
    seen.push_back(Alpha());
  }
  EXPECT_EQ(seen, c.alphas);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Alpha(1), c.alphas.back()) << "every renderer of the list";
  EXPECT_EQ(Color32::From(sprites[0]->color).g, 128) << "only the alpha changes";
  // Puts the alpha back by hand; a fade still running would overwrite it within the next five
  // frames.
  sprites[0]->color.a = 1;
  w.Step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Alpha(), 255) << "ended: it no longer writes";
}

// The fade cuts the alpha down to a whole byte: 0.875 * 255 = 223.1 gives 223 and 0.5 * 255 =
// 127.5 gives 127, while the sprite's green of 0.5 reads as 128. A target passed between two steps
// is not snapped to: from 0.5 a step of 0.25 lands on 0.25, below 0.3, and the fade stops at 63.
// Fading in counts up from 0 although the sprites start opaque. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fades, FadeSteps,
                         ::testing::Values(FadeCase{"OutToHalf", true, 0.125f, 0.5f, {223, 191, 159, 127}},
                                           FadeCase{"OutPastTheTarget", true, 0.25f, 0.3f, {191, 127, 63}},
                                           FadeCase{"OutToZero", true, 0.25f, 0, {191, 127, 63, 0}},
                                           FadeCase{"OutClampsAtZero", true, 0.75f, 0, {63, 0}},
                                           FadeCase{"InToFull", false, 0.25f, 1, {63, 127, 191, 255}},
                                           FadeCase{"InPastTheTarget", false, 0.5f, 0.7f, {127, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FadeTest, TheWrappersWaitTheirDelayThenFadeOutToTheirTarget) {
  owner->StartCoroutine(StaticUtils::FadeOut(StaticUtils::Refs(sprites), 0.25f, Count(), 0.5f, 0.5f));
  // 0.46 s is still inside the delay of 0.5 s. The next 0.1 s passes its end and leaves room for
  // the two steps of 0.25 that bring the alpha from 1 to 0.5.
  w.StepSeconds(0.46f);
  EXPECT_EQ(Alpha(), 255) << "still waiting";
  w.StepSeconds(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Alpha(), 127);

  owner->StartCoroutine(StaticUtils::FadeOutToZero(StaticUtils::Refs(sprites), 0.5f, Count(), 0));
  EXPECT_EQ(Alpha(), 127);
  w.Step();
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(calls, 2);
}

TEST_F(FadeTest, TheDeathFadeStepsByTheFrameTimeItStartedWith) {
  // The character's: 2 s, then 1/0.02 = 50 frames down to nothing.
  owner->StartCoroutine(StaticUtils::FadeOut(StaticUtils::Refs(sprites), 2.0f, Count()));
  w.StepSeconds(1.98f);
  EXPECT_EQ(Alpha(), 255);
  w.StepSeconds(0.5f);
  EXPECT_EQ(calls, 0);
  // Half a second is 25 frames of 0.02 each, which leaves about 127.5. The tolerance of 6 is a
  // little more than one frame's step of 5.1, so the fade may begin a frame earlier or later.
  EXPECT_NEAR(Alpha(), 255 - 25 * 255 * 0.02f, 6);
  w.StepSeconds(0.6f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Alpha(), 0);
}

// With a step of 0 the alpha never gets nearer to the target, so the coroutine would run for as
// long as its owner exists. Destroying the owner ends it without calling back.
TEST_F(FadeTest, AZeroStepNeverEndsAndGoesWithItsOwner) {
  owner->StartCoroutine(StaticUtils::FadeOutToZero(StaticUtils::Refs(sprites), 0, Count(), 0));
  w.Step(200);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Alpha(), 255);
  w->Destroy(&owner->gameObject());
  w.Step(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(FadeTest, ARendererDestroyedMidwayIsSkipped) {
  owner->StartCoroutine(StaticUtils::FadeOutToZero(StaticUtils::Refs(sprites), 0.1f, Count(), 0));
  // Destroyed after the fade has taken its list, so the coroutine meets a renderer that is gone.
  // From here on sprites[0] must not be read, which is why only Alpha(1) is checked.
  w->Destroy(&sprites[0]->gameObject());
  // Ten steps of 0.1 reach zero; the two spare frames leave room for rounding in the sum.
  w.Step(12);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Alpha(1), 0);
}

// A text has its alpha set in materialColor and a sprite in its own color; in both the other three
// channels must stay. The expected bytes are the channels times 255, rounded: 0.2 gives 51 and
// 0.25 gives 64.
TEST_F(FadeTest, OtherRenderersFadeThroughTheirMaterialColour) {
  auto* text = w->CreateGameObject("label")->AddComponent<engine::TextMesh>();
  text->materialColor = engine::Color(0.2f, 0.4f, 0.6f, 1);
  StaticUtils::SetAlphaRenderer(*text, 64);
  const Color32 c = Color32::From(text->materialColor);
  EXPECT_EQ(c, (Color32{51, 102, 153, 64}));
  StaticUtils::SetAlphaRenderer(*sprites[0], 10);
  EXPECT_EQ(Color32::From(sprites[0]->color), (Color32{255, 128, 64, 10}));
}

struct HexCase {
  const char* text;
  Color32 expected;
};

// The text is read as one number whose lowest three bytes are red, green and blue, so "abc" is
// 0x000ABC and gives 0, 0x0A, 0xBC. In "1A2B3C4D" the top byte 1A is dropped, and the alpha comes
// from the argument alone. Blanks around the digits are skipped, and leading zeros do not count
// towards the length.
TEST(HexToColor32, ReadsRedGreenBlueFromTheLowBytes) {
  const HexCase cases[] = {
      {"FF8000", {255, 128, 0, 200}},
      {"ff8000", {255, 128, 0, 200}},
      {"  00ff7f\t", {0, 255, 127, 200}},
      {"0", {0, 0, 0, 200}},
      {"abc", {0, 0x0A, 0xBC, 200}},
      {"1A2B3C4D", {0x2B, 0x3C, 0x4D, 200}},
      {"FFFFFF", {255, 255, 255, 200}},
      {"0000FF8000", {255, 128, 0, 200}},
      {" 000000000000001A2B3C4D ", {0x2B, 0x3C, 0x4D, 200}},
      {"0000000000", {0, 0, 0, 200}},
  };
  for (const HexCase& c : cases) EXPECT_EQ(StaticUtils::HexToColor32(c.text, 200), c.expected) << c.text;
}

TEST(HexToColor32, TextThatIsNotHexadecimalFails) {
  // Prefixes, signs and blanks between digits are refused. So are more than eight digits once
  // leading zeros are gone: "00123456789" still has nine.
  for (const char* bad : {"", "   ", "0xFF8000", "#FF8000", "GG0000", "FF 800", "-FF", "123456789", "00123456789"})
    EXPECT_THROW(StaticUtils::HexToColor32(bad, 255), std::invalid_argument) << "'" << bad << "'";
}

struct RandomColorCase {
  std::uint8_t alpha;
  std::uint8_t min;
};

// 600 colours give 1800 draws for each case. Even with all 256 values possible, a given one is
// then missed with a chance below one in a thousand, and the fixed seed makes the outcome
// repeatable. The case from 254 has just two values, so it shows that the upper bound is included.
TEST(RandomColor, EveryChannelIsDrawnFromMinTo255) {
  engine::Random::InitState(5);
  const RandomColorCase cases[] = {{255, 255}, {100, 150}, {255, 0}, {0, 254}};
  for (const RandomColorCase& c : cases) {
    std::set<int> values;
    for (int i = 0; i < 600; ++i) {
      const Color32 col = StaticUtils::RandomColor(c.alpha, c.min);
      EXPECT_EQ(col.a, c.alpha);
      for (int v : {col.r, col.g, col.b}) {
        EXPECT_GE(v, c.min);
        values.insert(v);
      }
    }
    // The set is sorted, so its first and last elements are the smallest and largest values drawn.
    EXPECT_EQ(*values.begin(), c.min) << "min is reached";
    EXPECT_EQ(*values.rbegin(), 255) << "255 is reached";
  }
  EXPECT_EQ(StaticUtils::RandomColor(255, 255), (Color32{255, 255, 255, 255})) << "always white";
}

TEST(GetPosRectange, TheWorldCornersOfTheRectangle) {
  HeadlessWorld w;
  auto* rect = w->CreateGameObject("randomRange")->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({4, 2});
  rect->transform().SetPosition({2, 3, 0});
  rect->transform().SetLocalScale({0.5f, 0.5f, 1});
  const DataRangeRect r = StaticUtils::GetPosRectange(*rect);
  // The scale halves the size of 4 by 2 to 2 by 1 around the centre (2, 3), which gives x from 1
  // to 3 and y from 2.5 to 3.5. The fields come in the order min x, max x, min y, max y.
  EXPECT_EQ(r, (DataRangeRect{1, 3, 2.5f, 3.5f}));
}

struct EdgeCase {
  int width, height;
  Vector3 min, max;
};

TEST(ScreenEdges, TheMainCamerasPointsOfTheEdgesAtHalfHeight) {
  HeadlessWorld w;
  engine::GameObject* cam = w->CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({1, 0.5f, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 5;
  // The screen size is shared by the whole process, so it is saved here and restored after the
  // cases. The checks between do not stop the test when they fail, so the restore still runs.
  const int oldW = engine::Screen::width(), oldH = engine::Screen::height();
  // 72 pixels a unit at 720 high; at 721 the half height rounds down to 360, half a pixel low.
  const EdgeCase cases[] = {
      {1280, 720, {1 - 640 / 72.0f, 0.5f, -10}, {1 + 640 / 72.0f, 0.5f, -10}},
      {1280, 721, {1 - 640 / 72.1f, 0.5f - 0.5f / 72.1f, -10}, {1 + 640 / 72.1f, 0.5f - 0.5f / 72.1f, -10}},
  };
  for (const EdgeCase& c : cases) {
    engine::Screen::SetSize(c.width, c.height);
    const Vector3 min = StaticUtils::GetScreenMinPos(), max = StaticUtils::GetScreenMaxPos();
    EXPECT_NEAR(min.x, c.min.x, 1e-4f);
    EXPECT_NEAR(min.y, c.min.y, 1e-4f);
    EXPECT_NEAR(min.z, c.min.z, 1e-4f);
    EXPECT_NEAR(max.x, c.max.x, 1e-4f);
    EXPECT_NEAR(max.y, c.max.y, 1e-4f);
  }
  engine::Screen::SetSize(oldW, oldH);
  // With the only camera gone, the edge falls back to the zero vector and an error is logged.
  w->DestroyImmediate(cam);
  engine::Debug::Capture log;
  EXPECT_EQ(StaticUtils::GetScreenMaxPos(), Vector3());
  EXPECT_TRUE(log.ContainsError("No main camera"));
}

}  // namespace
}  // namespace quillbox
