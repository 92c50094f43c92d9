// The components beside the controller: layer switching, the destination check, the weapon in
// hand, the pass-through cycle and the roaring dog.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "audio/audio_helper.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "engine/animation/animation_events.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/base/random.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/platform/preferences.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "player/check_reach_destination.h"
#include "player/dog_random_roar.h"
#include "player/item_support_through.h"
#include "player/player_change_layer_mask.h"
#include "player/player_load_data.h"
#include "player_fixture.h"

namespace player_test {
namespace {

using quillbox::PlayerChangeLayerMask;

// Tests the helper components of the character and the dog in a headless world that moves in
// frames of 0.02 seconds. Tests of the shipped character spawn it through the fixture, the others
// put one component on a bare object. Layer turns a layer's name into the number that
// GameObject::layer reports. Where chance matters, a test either seeds engine::Random and replays
// the same draws, or measures times and allows a frame or two of slack. Barks are counted through
// SoundManager::isPlayDog1, which flips with each one.
int Layer(const char* name) { return engine::Layers::NameToLayer(name); }

class PlayerSupportTest : public PlayerTest {};

TEST_F(PlayerSupportTest, LayerSwitchesMoveListedCollidersOrEveryActiveOne) {
  GameObject* root = w->CreateGameObject("Character");
  GameObject* feet = w->CreateGameObject("Feet", &root->transform());
  GameObject* hidden = w->CreateGameObject("Hidden", &root->transform());
  // The three start on the same layer with a collider of their own, so a difference at the end
  // comes from the list or from being inactive.
  for (GameObject* g : {root, feet, hidden}) {
    g->SetLayer(Layer("Player"));
    g->AddComponent<engine::BoxCollider2D>();
  }
  hidden->SetActive(false);
  auto* mask = root->AddComponent<PlayerChangeLayerMask>();
  // Only the root is listed: the pass-through and normal switches must leave the feet alone.
  mask->listCollider = {root->GetComponent<engine::BoxCollider2D>()};

  mask->ChangeLayerPlayerThrough();
  EXPECT_EQ(root->layer(), Layer("PlayerThrough"));
  EXPECT_EQ(feet->layer(), Layer("Player"));
  mask->ChangeLayerPlayerNormal();
  EXPECT_EQ(root->layer(), Layer("Player"));

  // Death does not go by the list: it also takes the feet, which were never put into it.
  mask->ChangeLayerPlayerDie();
  EXPECT_EQ(root->layer(), Layer("PlayerDie"));
  EXPECT_EQ(feet->layer(), Layer("PlayerDie"));
  EXPECT_EQ(hidden->layer(), Layer("Player"));  // inactive: skipped
}

TEST_F(PlayerSupportTest, TheShippedCharacterSwitchesItsOwnCollider) {
  PlayerController* p = SpawnOnGround();
  auto* mask = p->GetComponent<PlayerChangeLayerMask>();
  ASSERT_NE(mask, nullptr);
  // With an empty list both loops below would pass without checking anything.
  ASSERT_FALSE(mask->listCollider.empty());
  mask->ChangeLayerPlayerThrough();
  for (const auto& collider : mask->listCollider) EXPECT_EQ(collider->gameObject().layer(), Layer("PlayerThrough"));
  mask->ChangeLayerPlayerNormal();
  for (const auto& collider : mask->listCollider) EXPECT_EQ(collider->gameObject().layer(), Layer("Player"));
}

struct DestinationCase {
  const char* name;
  float x;
  // The walker stands at y = -2; the case with a destination at y = 50 shows that height plays no
  // part.
  float destinationY;
  bool fires;
};
// GoogleTest finds this overload by the type's namespace and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const DestinationCase& c, std::ostream* os) { *os << c.name; }

class DestinationTest : public PlayerSupportTest, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(DestinationTest, FiresOnceAfterPassingTheDestinationX) {
  GameObject* g = w->CreateGameObject("Walker");
  auto* check = g->AddComponent<quillbox::CheckReachDestination>();
  int calls = 0;
  // Started while the walker is still at the origin, short of x = 10, and moved afterwards, so the
  // check has to see the new position in a later frame.
  check->StartCheckDestination({10, GetParam().destinationY, 0}, engine::Callback<>::Unguarded([&calls] { ++calls; }));
  g->transform().SetPosition({GetParam().x, -2, 0});
  // Three frames, not one: a check that fired in each frame past the destination would count 3.
  w.Step(3);
  EXPECT_EQ(calls, GetParam().fires ? 1 : 0);
  // The flag stays set while the check is waiting and is cleared when it fires.
  EXPECT_EQ(check->isCheck, !GetParam().fires);
}

// The destination's x is 10 and has to be passed: 10.0 does not fire, 10.001 does. The lambda at
// the end makes the case's name part of the test's name, so it may hold letters and digits but no
// spaces.
INSTANTIATE_TEST_SUITE_P(Positions, DestinationTest,
                         ::testing::Values(DestinationCase{"AtTheX", 10.0f, 0, false},
                                           DestinationCase{"JustPast", 10.001f, 0, true},
                                           DestinationCase{"PastFromBelow", 10.001f, 50, true},
                                           DestinationCase{"Before", 9.0f, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerSupportTest, ANewDestinationReplacesThePendingOne) {
  GameObject* g = w->CreateGameObject("Walker");
  auto* check = g->AddComponent<quillbox::CheckReachDestination>();
  std::vector<std::string> calls;
  check->StartCheckDestination({5, 0, 0}, engine::Callback<>::Unguarded([&calls] { calls.push_back("first"); }));
  check->StartCheckDestination({20, 0, 0}, engine::Callback<>::Unguarded([&calls] { calls.push_back("second"); }));
  // 10 is past the first destination at 5 and short of the second at 20, so silence here means
  // that the first was dropped and not kept beside the second.
  g->transform().SetPosition({10, 0, 0});
  w.Step();
  EXPECT_TRUE(calls.empty());
  g->transform().SetPosition({21, 0, 0});
  w.Step(3);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(PlayerSupportTest, TheHandShowsTheSavedWeaponAndAnswersItsDamage) {
  testing_support::TempDataDir dir;
  GameObject* data = w->CreateGameObject("DataManager");
  auto* manager = data->AddComponent<quillbox::DataManager>();
  // Set before the character is spawned, so that the weapon is in place when PlayerLoadData reads
  // it.
  manager->player().currentWapon = quillbox::TypeWapons::SWORD_METAL;
  manager->player().currentTypeDameUpgrade = quillbox::TypeDameUpgrade::Dame_2;

  PlayerController* p = SpawnOnGround();
  auto* load = p->GetComponent<quillbox::PlayerLoadData>();
  ASSERT_NE(load, nullptr);
  const auto table = engine::Resources::Require<quillbox::DataWaponsAsset>("tables/DataWaponsAsset");
  // The expected values come from the shipped table, so a change of damage or art there does not
  // break the test.
  const quillbox::DataOneWapons& metal = table->GetWapons(quillbox::TypeWapons::SWORD_METAL);
  ASSERT_TRUE(load->sword);
  EXPECT_EQ(load->sword->sprite.name(), metal.image);
  EXPECT_EQ(load->Dame(), metal.GetCurrentDamageUpgrade(quillbox::TypeDameUpgrade::Dame_2).dame);
  EXPECT_EQ(load->Wapons(), metal.objectTemplate);
  EXPECT_EQ(load->dataPlayer.currentWapon, quillbox::TypeWapons::SWORD_METAL);
  // The world belongs to the fixture and outlives this test body, while `dir` ends with it; the
  // manager is therefore removed first.
  w->DestroyImmediate(data);
}

// No DataManager exists here, so the component has to fall back on the wooden sword at its first
// step, Dame_0.
TEST_F(PlayerSupportTest, WithoutARunStateTheCharacterCarriesTheStartingWeapon) {
  PlayerController* p = SpawnOnGround();
  auto* load = p->GetComponent<quillbox::PlayerLoadData>();
  const auto table = engine::Resources::Require<quillbox::DataWaponsAsset>("tables/DataWaponsAsset");
  const quillbox::DataOneWapons& wood = table->GetWapons(quillbox::TypeWapons::SWORD_WOOD);
  EXPECT_EQ(load->currentWapons.typeWapons, quillbox::TypeWapons::SWORD_WOOD);
  EXPECT_EQ(load->sword->sprite.name(), wood.image);
  EXPECT_EQ(load->Dame(), wood.GetCurrentDamageUpgrade(quillbox::TypeDameUpgrade::Dame_0).dame);
}

// The pass-through cycle on the shipped character standing on the ground.
class ThroughTest : public PlayerSupportTest {
 protected:
  // One frame's appearance: the root's layer, and whether the sprites found are all black or all
  // white. Both flags are false while the colours are mixed or in between.
  struct Look {
    int layer;
    bool black;
    bool white;
  };
  Look Now() {
    // The flags start true and one sprite of another colour is enough to clear them.
    Look look{player->gameObject().layer(), true, true};
    for (auto* r : player->gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
      look.black = look.black && r->color == engine::Color::black();
      // Alpha is left out here, so a white sprite that is fading still counts as white.
      look.white = look.white && r->color.r == 1 && r->color.g == 1 && r->color.b == 1;
    }
    return look;
  }
  // Seconds stepped until `pred` holds (at most `limit`), -1 if it never does.
  template <class P>
  float SecondsUntil(P pred, float limit) {
    // The condition is tested before stepping, so 0 means that it held already. The world is left
    // at the frame where it came true, and the caller can go on from there.
    for (float t = 0; t <= limit; t += w.dt()) {
      if (pred(Now())) return t;
      w.Step();
    }
    return -1;
  }
  void StartCycle() {
    // Seeded before the component is added, so its waits are the same in each run.
    engine::Random::InitState(7);
    Ground();
    Spawn({0, kGroundTop, 0}, false);  // standing still: only the cycle acts
    // Added last, with the character already in place, because this is what sets the cycle going.
    player->gameObject().AddComponent<quillbox::ItemSupportThrough>();
  }
};

TEST_F(ThroughTest, TurnsBlackAndPassesThroughForThreeSecondsAtRandomIntervals) {
  StartCycle();
  const int normal = Layer("Player"), through = Layer("PlayerThrough");
  for (int cycle = 0; cycle < 3; ++cycle) {
    // If the layer never changes within 13 seconds this is -1, and the lower bound below fails.
    const float wait = SecondsUntil([&](Look l) { return l.layer == through; }, 13);
    EXPECT_TRUE(Now().black) << "cycle " << cycle;
    // Time is counted in whole frames, so the measured wait may be off by one frame of 0.02
    // seconds at either end.
    EXPECT_GE(wait, quillbox::ItemSupportThrough::TIME_RANDOM_MIN - w.dt()) << "cycle " << cycle;
    EXPECT_LE(wait, quillbox::ItemSupportThrough::TIME_RANDOM_MAX + w.dt()) << "cycle " << cycle;
    // Counting starts at the very frame where the layer changed, so the result is the length of
    // the phase itself.
    const float phase = SecondsUntil([&](Look l) { return l.layer == normal; }, 4);
    EXPECT_NEAR(phase, quillbox::DataManager::TIME_TO_THROUGH, 2 * w.dt()) << "cycle " << cycle;
    EXPECT_TRUE(Now().white) << "cycle " << cycle;
  }
}

TEST_F(ThroughTest, DeathDuringThePhaseEndsTheCycleWhite) {
  StartCycle();
  // SecondsUntil gives -1 when the phase never begins; without it there would be nothing for death
  // to interrupt.
  ASSERT_GE(SecondsUntil([&](Look l) { return l.layer == Layer("PlayerThrough"); }, 13), 0);
  // Ten frames are 0.2 seconds, well inside the three-second phase.
  w.Step(10);
  // StartCycle spawned the character unable to move; it gets back the state in which the fixture
  // normally hands it out.
  player->SetCanMove(true);
  player->PlayerDie(false);
  // Taken without a step in between: colour and layer must be right as soon as PlayerDie returns.
  const Look dying = Now();
  EXPECT_TRUE(dying.white);
  EXPECT_EQ(dying.layer, Layer("PlayerDie"));
  for (auto* c : player->gameObject().GetComponentsInChildren<engine::Collider2D>(true))
    EXPECT_EQ(c->gameObject().layer(), Layer("PlayerDie"));

  // Past the end of the phase and into the fade: no more switching.
  w.StepSeconds(2.5f);
  // Now reads through this Ref, so the character must still exist at this point of its fade.
  ASSERT_TRUE(player);
  EXPECT_EQ(Now().layer, Layer("PlayerDie"));
  EXPECT_FALSE(Now().black);
}

TEST_F(PlayerSupportTest, TheDogBarksInFourRoarsOutOfTen) {
  testing_support::TempDataDir dir;
  // Stored before the sound manager is created, so that the dog's sounds are on from the start.
  engine::PlayerPrefs::SetInt(quillbox::SoundManager::SOUND_ON_KEY, 1);
  w->Instantiate(*engine::Resources::Require<engine::TemplateAsset>("prefabs/SoundManager"));
  GameObject* dog = w->CreateGameObject("Dog");
  auto* roar = dog->AddComponent<quillbox::DogRandomRoar>();

  constexpr int kCalls = 2000;
  // Replays the draw that DogRoar is expected to make: one number from 0 to 99 per roar, and a
  // bark below 40.
  auto expectedBarks = [] {
    int n = 0;
    for (int i = 0; i < kCalls; ++i) n += engine::Random::Range(0, 100) < 40 ? 1 : 0;
    return n;
  };
  // Each bark flips the dog-sound alternation once.
  auto countBarks = [](auto roarOnce) {
    int n = 0;
    for (int i = 0; i < kCalls; ++i) {
      // The sound itself cannot be heard in a test, so a change of the flag across the call stands
      // for one bark.
      const bool before = quillbox::SoundManager::isPlayDog1;
      roarOnce();
      n += quillbox::SoundManager::isPlayDog1 != before ? 1 : 0;
    }
    return n;
  };

  engine::Random::InitState(42);
  const int expected = expectedBarks();
  // Back to the same seed, so DogRoar meets the numbers just counted. An extra draw inside it
  // would shift the sequence; the world is not stepped meanwhile, so the dog's own timer takes
  // none either.
  engine::Random::InitState(42);
  const int barks = countBarks([roar] { roar->DogRoar(); });
  EXPECT_EQ(barks, expected);
  // Of 2000 roars about 800 bark, and 740 to 860 are accepted. This guards the share itself, apart
  // from the replayed sequence.
  EXPECT_NEAR(static_cast<double>(barks) / kCalls, 0.40, 0.03);
  // Both clips must have been used, which shows that the alternation reaches the sounds and not
  // just the flag.
  EXPECT_EQ(quillbox::AudioHelper::playingClips().count("Dog1"), 1u);
  EXPECT_EQ(quillbox::AudioHelper::playingClips().count("Dog2"), 1u);

  // The roar animation reaches it by its event name.
  engine::Random::InitState(9);
  const int expectedByEvent = expectedBarks();
  engine::Random::InitState(9);
  // Goes through the event's name as the animation does; a name that found no handler would count
  // 0 barks.
  EXPECT_EQ(countBarks([dog] { engine::AnimationEvents::Send(*dog, "DogRoar", 0); }), expectedByEvent);
}

TEST_F(PlayerSupportTest, TheDogGetsItsRoarTriggerAtRandomIntervals) {
  // The smallest machine that shows a trigger: Roar is entered by the trigger and left for Idle
  // soon after, so the next trigger appears as a new change of state.
  const auto controller =
      engine::AnimatorController::FromJson(engine::Json::parse(R"({"parameters": [{"name": "Roar", "type": "trigger"}],
        "states": [{"name": "Idle", "transitions": [{"to": "Roar", "conditions": [{"param": "Roar"}]}]},
                   {"name": "Roar", "transitions": [{"to": "Idle", "exitTime": 0.1}]}]})"),
                                           "dog test");
  GameObject* dog = w->CreateGameObject("Dog");
  auto* animator = dog->AddComponent<engine::Animator>();
  animator->controller = engine::Asset<engine::AnimatorController>("dog test", controller);
  auto* roar = dog->AddComponent<quillbox::DogRandomRoar>();
  // Set before the first step, so that even the first wait is drawn from these limits.
  roar->timeMin = 1.0f;
  roar->timeMax = 2.0f;

  std::vector<float> roars;
  for (float t = 0; t < 20; t += w.dt()) {
    // The state is noted before the step and compared after it, so a roar lasting several frames
    // is counted once, at its start.
    const bool wasIdle = animator->GetCurrentAnimatorStateInfo().name == "Idle";
    w.Step();
    if (wasIdle && animator->GetCurrentAnimatorStateInfo().name == "Roar") roars.push_back(t);
  }
  // With waits of at most 2 seconds, 20 seconds hold about 10 roars; 9 leaves room for the frames
  // lost between them.
  ASSERT_GE(roars.size(), 9u);
  // Starts at 1 because a gap needs a roar before it. Two frames of slack, 0.04 seconds, cover the
  // time between the end of a wait and the change of state.
  for (size_t i = 1; i < roars.size(); ++i) {
    EXPECT_GE(roars[i] - roars[i - 1], roar->timeMin - 2 * w.dt());
    EXPECT_LE(roars[i] - roars[i - 1], roar->timeMax + 2 * w.dt());
  }

  // Without a state machine the cycle ends after its first wait.
  GameObject* mute = w->CreateGameObject("MuteDog");
  // This dog has no Animator, so there is nothing to send the trigger to.
  auto* quiet = mute->AddComponent<quillbox::DogRandomRoar>();
  quiet->timeMin = quiet->timeMax = 0.5f;
  w.Step();
  EXPECT_TRUE(quiet->IsCoroutineRunning(quillbox::DogRandomRoar::ROUTINE_NAME));
  // 0.6 seconds is past the single wait of 0.5; a cycle that went on would be running its second
  // wait now.
  w.StepSeconds(0.6f);
  EXPECT_FALSE(quiet->IsCoroutineRunning(quillbox::DogRandomRoar::ROUTINE_NAME));
}

TEST_F(PlayerSupportTest, TheDogTemplateRoarsAndSometimesBarks) {
  if (!engine::Resources::Load<engine::Sprite>("sprites/dog_idle_0.svg"))
    GTEST_SKIP() << "the dog's art (sprites/dog_*.svg) is not among the sprites yet";
  testing_support::TempDataDir dir;
  engine::PlayerPrefs::SetInt(quillbox::SoundManager::SOUND_ON_KEY, 1);
  w->Instantiate(*engine::Resources::Require<engine::TemplateAsset>("prefabs/SoundManager"));
  // Seeded before the template is created, so the waits and barks of the whole minute can be
  // repeated.
  engine::Random::InitState(3);
  GameObject* dog = w->Instantiate(*engine::Resources::Require<engine::TemplateAsset>("prefabs/Dog"));
  auto* animator = dog->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(dog->GetComponent<quillbox::DogRandomRoar>(), nullptr);

  int roars = 0, barks = 0;
  // -1 stands for no roar yet; if it stays so, the lower bound on the first roar fails.
  float first = -1;
  for (float t = 0; t < 60; t += w.dt()) {
    const bool wasIdle = animator->GetCurrentAnimatorStateInfo().name == "Idle";
    const bool sound = quillbox::SoundManager::isPlayDog1;
    w.Step();
    if (wasIdle && animator->GetCurrentAnimatorStateInfo().name == "Roar") {
      ++roars;
      if (first < 0) first = t;
    }
    barks += quillbox::SoundManager::isPlayDog1 != sound ? 1 : 0;
  }
  // The template's first wait lies between 3 and 7 seconds, with one frame of slack on either
  // side.
  EXPECT_GE(first, 3.0f - w.dt());
  EXPECT_LE(first, 7.0f + w.dt());
  // Integer division: 60 / 7 is 8, the number of roars that fit into the minute if each wait took
  // the full 7 seconds.
  EXPECT_GE(roars, 60 / 7);
  EXPECT_GT(barks, 0);      // the roar clip calls DogRoar
  EXPECT_LT(barks, roars);  // which barks only now and then
}

}  // namespace
}  // namespace player_test
