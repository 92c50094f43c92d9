// The boss's parts on their own, built from the shipped templates in a headless world: the
// attack choice and its weights per kind, the skill lists and extra parts, health and death,
// bullets, maces, the thrown weapon and the attack item's placement.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bosses/boss1_bullet_collision.h"
#include "bosses/boss1_controller.h"
#include "bosses/boss_health_bar.h"
#include "bosses/load_data_boss.h"
#include "bosses/player_attacks.h"
#include "bosses/random_range_player_attack.h"
#include "bosses/wapons_collision.h"
#include "data/data_boss_asset.h"
#include "data/data_manager.h"
#include "effects/static_utils.h"
#include "engine/base/random.h"
#include "engine/core/template_asset.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "player/player_controller.h"
#include "player/player_load_data.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::HeadlessWorld;
using A = TypeAnimatorBoss;

// Builds bosses, bullets, weapons and attack items from templates in a world without the game
// scene, calls their methods directly and checks the outcome by callbacks, trace lines and
// searches of the world. Boss makes a boss of a given kind with 50 health, the figure the damage
// tests reckon with, and Character makes a target that does not fall. Nothing advances until a
// test steps the world. Searches cover the whole world, so loops that count bullets destroy the
// boss and its bullets and take a step before the next round.
GameObject* Make(const std::string& prefab, Vector3 at = {}) {
  auto asset = engine::Resources::Load<engine::TemplateAsset>(prefab);
  EXPECT_TRUE(asset) << prefab;
  GameObject* g = engine::Instantiate(*asset);
  g->transform().SetPosition(at);
  return g;
}

class BossParts : public ::testing::Test {
 protected:
  BossParts() {
    engine::Trace::SetObserver([this](const engine::Json& line) { trace.push_back(line); });
  }
  // The body runs before the members are destroyed, and the trace list goes before the world.
  // Lines written while the world is torn down would otherwise be added to a list that no longer
  // exists.
  ~BossParts() override { engine::Trace::SetObserver(nullptr); }
  int Count(const std::string& event) const {
    return static_cast<int>(
        std::count_if(trace.begin(), trace.end(), [&](const engine::Json& l) { return l["event"] == event; }));
  }
  Boss1Controller* Boss(TypeBoss kind) {
    GameObject* g = Make("prefabs/Boss1");
    auto* controller = g->GetComponent<Boss1Controller>();
    DataBoss record;
    record.name = "Test boss";
    record.typeBoss = kind;
    record.health = 50;
    // The record goes in through LoadDataBoss, and the controller takes its kind from there, which
    // decides its skills and extra parts.
    g->GetComponent<LoadDataBoss>()->SetDataBoss(record);
    return controller;
  }
  // A character that stands still where it is put.
  PlayerController* Character(Vector3 at) {
    GameObject* g = Make("prefabs/Player", at);
    // There is no ground in this world unless a test makes some, so with gravity the character
    // would fall away from where it was put.
    g->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    return g->GetComponent<PlayerController>();
  }

  HeadlessWorld w{1.0f / 60.0f};
  std::vector<engine::Json> trace;
};

TEST_F(BossParts, EachKindDrawsItsAttacksWithItsWeights) {
  // Shares out of 100 per attack; an attack not listed is never drawn.
  const std::map<A, double> basicOnly{{A::FireBoth, 25}, {A::FireLeft, 25}, {A::FireRight, 25}, {A::FireSpecial, 25}};
  // The four basic attacks share 40 draws in a hundred, 10 each, and the three advanced ones share
  // 60, 20 each.
  const std::map<A, double> normal{{A::FireBoth, 10},
                                   {A::FireLeft, 10},
                                   {A::FireRight, 10},
                                   {A::FireSpecial, 10},
                                   {A::FireMultiFollowBullet, 20},
                                   {A::CollapeAndDrop, 20},
                                   {A::ThrowMace, 20}};
  // The same 40 to 60 split, but with five advanced attacks, so each of those gets 60 / 5 = 12.
  const std::map<A, double> high{{A::FireBoth, 10},
                                 {A::FireLeft, 10},
                                 {A::FireRight, 10},
                                 {A::FireSpecial, 10},
                                 {A::FireMultiFollowBullet, 12},
                                 {A::CollapeAndDrop, 12},
                                 {A::ThrowMace, 12},
                                 {A::High_Level_4_Bullet, 12},
                                 {A::High_Level_3_Bullet, 12}};
  // The Normal kind has no skills in either list and falls back to FireBoth on every draw.
  const struct {
    TypeBoss kind;
    std::map<A, double> shares;
  } cases[] = {
      {TypeBoss::Normal, {{A::FireBoth, 100}}},
      {TypeBoss::Boss1_Low, basicOnly},
      {TypeBoss::Boss1_Normal, normal},
      {TypeBoss::Boss1_High, high},
      {TypeBoss::Boss2_Low, high},
      {TypeBoss::Boss3_Normal, high},
      {TypeBoss::Boss2_High, high},
  };
  constexpr int kDraws = 20000;
  for (const auto& c : cases) {
    // Seeded again for each kind, so a kind's draws do not depend on the cases before it.
    engine::Random::InitState(7);
    Boss1Controller* boss = Boss(c.kind);
    std::map<A, int> drawn;
    for (int i = 0; i < kDraws; ++i) ++drawn[boss->GetRandomType()];
    // Two passes are needed: this one catches attacks that should not occur, the next one shares
    // that are off. There an attack that was never drawn counts as 0.
    for (const auto& [attack, count] : drawn)
      EXPECT_TRUE(c.shares.count(attack)) << ToName(c.kind) << " drew " << ToName(attack);
    // The tolerance is 1.2 points, or 240 draws of 20000. For a share of 25 the standard deviation
    // is about 0.3 points, so chance alone stays well inside.
    for (const auto& [attack, share] : c.shares)
      EXPECT_NEAR(100.0 * drawn[attack] / kDraws, share, 1.2) << ToName(c.kind) << " " << ToName(attack);
  }
  Boss1Controller* test = Boss(TypeBoss::Boss2_High);
  // Test mode overrides the kind's weights altogether.
  test->isTest = true;
  EXPECT_EQ(test->GetRandomType(), A::High_Level_3_Bullet) << "a boss in test mode always launches downwards";
}

TEST_F(BossParts, TheKindSetsTheSkillListsAndTheExtraParts) {
  const struct {
    TypeBoss kind;
    // Sizes of the two skill lists. They match the shares drawn above: 4 and 3 for Boss1_Normal, 4
    // and 5 for the kinds from Boss1_High on.
    size_t basic, advanced;
    bool extra, crown;  // listObjActive, listObjActive2 (the template has the crown hidden)
  } cases[] = {
      {TypeBoss::Normal, 0, 0, true, false},       {TypeBoss::Boss1_Low, 4, 0, false, false},
      {TypeBoss::Boss1_Normal, 4, 3, true, false}, {TypeBoss::Boss1_High, 4, 5, true, true},
      {TypeBoss::Boss3_Normal, 4, 5, true, true},  {TypeBoss::Boss2_High, 4, 5, true, true},
  };
  for (const auto& c : cases) {
    Boss1Controller* boss = Boss(c.kind);
    EXPECT_EQ(boss->CurrentTypeBoss(), c.kind);
    EXPECT_EQ(boss->listSkillBossOld.size(), c.basic) << ToName(c.kind);
    EXPECT_EQ(boss->listSkillBossNew.size(), c.advanced) << ToName(c.kind);
    EXPECT_EQ(boss->listObjActive.at(0)->activeSelf(), c.extra) << ToName(c.kind);
    EXPECT_EQ(boss->listObjActive2.at(0)->activeSelf(), c.crown) << ToName(c.kind);
    const auto& all = boss->listSkillBossNew;
    // This attack exists as a value but belongs to no kind's advanced list, and launching it
    // releases nothing.
    EXPECT_EQ(std::count(all.begin(), all.end(), A::High_Level_2_Big_Bullet), 0);
  }
}

TEST_F(BossParts, HitsLowerTheHealthAndTheOneThatLeavesNothingKills) {
  // Damage is not cut off at zero: 60 from 50 leaves -10, and the bar is told -10 as well. With
  // hits of 20 and 30 the health goes 50, 30, 0, and only the second hit reports a death.
  const struct {
    std::vector<int> hits;
    int left;   // health after them (from 50)
    int shown;  // what the bar was told last
    bool dead;
  } cases[] = {
      {{49}, 1, 1, false},
      {{50}, 0, 0, true},
      {{20, 30}, 0, 0, true},
      {{60}, -10, -10, true},  // the bar itself shows an empty bar for anything at or below zero
  };
  for (const auto& c : cases) {
    Boss1Controller* boss = Boss(TypeBoss::Boss1_Low);
    auto* health = boss->GetComponent<LoadDataBoss>();
    // The 999 is a value no case leads to, so a bar that is never told anything fails the check.
    int deathReports = 0, shown = 999, hidden = 0;
    // The callback writes to counters of this round, so a boss must not be hit again once its
    // round is over.
    health->OnBossDead = engine::Callback<>::Unguarded([&] { ++deathReports; });
    // The bar's events are static and shared by all bosses, so each round hits its own boss only.
    auto change = BossHealthBar::OnChange.Subscribe([&](std::int32_t h) { shown = h; });
    auto hide = BossHealthBar::OnHide.Subscribe([&] { ++hidden; });
    for (int dame : c.hits) health->OnBossCollision(dame);
    EXPECT_EQ(health->Health(), c.left);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(boss->isBossDead, c.dead);
    EXPECT_EQ(deathReports, c.dead ? 1 : 0);
    EXPECT_EQ(hidden, c.dead ? 1 : 0);
  }
}

TEST_F(BossParts, AHitOnADyingBossReportsAgainButItDiesOnce) {
  Boss1Controller* boss = Boss(TypeBoss::Boss2_High);
  auto* health = boss->GetComponent<LoadDataBoss>();
  int deathReports = 0;
  health->OnBossDead = engine::Callback<>::Unguarded([&] { ++deathReports; });
  // Exactly the full health: 50 - 50 = 0 already counts as dead. The hit of 10 then takes it to
  // -10 and reports once more.
  health->OnBossCollision(50);
  health->OnBossCollision(10);
  EXPECT_EQ(health->Health(), -10);
  EXPECT_EQ(deathReports, 2) << "every hit at or below zero reports";
  EXPECT_EQ(Count("boss_dead"), 1) << "the death itself plays once";
  EXPECT_TRUE(boss->IsLastBoss()) << "a kind named High ends the run";
  // A reference that reads as empty once the object is destroyed, where a raw pointer would tell
  // nothing.
  const engine::Ref<GameObject> alive(&boss->gameObject());
  // The waits of 3.9 and 0.3 seconds lie on either side of the 4 second mark.
  w.StepSeconds(3.9f);
  EXPECT_TRUE(alive) << "a last boss stays while it explodes";
  w.StepSeconds(0.3f);
  EXPECT_FALSE(alive) << "and is gone 4 seconds after its death, though nothing moves it";
}

TEST_F(BossParts, ANonLastBossFliesOffAndGoes) {
  Boss1Controller* boss = Boss(TypeBoss::Boss1_Normal);
  boss->GetComponent<LoadDataBoss>()->OnBossCollision(100);
  EXPECT_FALSE(boss->IsLastBoss());
  const engine::Ref<GameObject> alive(&boss->gameObject());
  // The boss should go after 1.2 + 1 = 2.2 seconds, between the checks at 2.0 and 2.5.
  w.StepSeconds(2.0f);
  EXPECT_TRUE(alive);
  w.StepSeconds(0.5f);
  EXPECT_FALSE(alive) << "1.2 s, then a 1 s flight off the top";
}

TEST_F(BossParts, ReleasesAfterDeathAndUnknownValuesReleaseNothing) {
  Boss1Controller* boss = Boss(TypeBoss::Boss1_High);
  // Counts afresh at each call. No step is taken in this test, so bullets already released cannot
  // vanish and hide a new one.
  const auto bullets = [&] { return w->FindObjectsOfType<Boss1BulletCollision>().size(); };
  boss->StartFire(A::FireSpecial);
  EXPECT_EQ(bullets(), 3u);
  boss->StartFire(A::High_Level_2_Big_Bullet);
  boss->StartFire(A::IntroReset);
  EXPECT_EQ(bullets(), 3u);
  boss->GetComponent<LoadDataBoss>()->OnBossCollision(1000);
  boss->StartFire(A::FireBoth);
  EXPECT_EQ(bullets(), 3u) << "a dying boss releases nothing";
}

// Paused for the revive offer, a boss starts no attack and does not move: not when the attack
// that was playing ends, nor when its intro ends behind the offer. Resumed, it attacks again.
TEST_F(BossParts, APausedBossStartsNoAttackUntilResumed) {
  for (const bool pausedInIntro : {false, true}) {
    SCOPED_TRACE(pausedInIntro ? "paused before its intro ended" : "paused while an attack played");
    // Count looks at everything recorded so far, so attacks from the previous round would be
    // counted here.
    trace.clear();
    Boss1Controller* boss = Boss(TypeBoss::Boss1_Low);
    if (pausedInIntro) {
      // Here the pause comes first and the intro ends under it. EndAnimation is called by hand, in
      // place of the animation reaching its end.
      boss->OnPauseBoss();
      boss->EndAnimation(A::IntroReset);
    } else {
      // Here the fight has begun, and the pause falls in an attack whose end would normally lead
      // on to the next one.
      boss->EndAnimation(A::IntroReset);
      boss->OnPauseBoss();
      boss->EndAnimation(A::FireLeft);
    }
    const Vector3 at = boss->transform().position();
    // A second more than the longest wait between attacks: a boss that was not paused would have
    // attacked by now.
    w.StepSeconds(boss->timeMaxToAttack + 1);
    EXPECT_EQ(Count("boss_attack"), 0);
    EXPECT_EQ(boss->transform().position().x, at.x);
    boss->OnResumeBoss();
    w.StepSeconds(boss->timeMaxToAttack + 0.1f);
    EXPECT_GE(Count("boss_attack"), 1);
    // The x position was compared for equality during the pause, so any difference now shows that
    // the boss moves again.
    EXPECT_NE(boss->transform().position().x, at.x);
    w->Destroy(&boss->gameObject());
    w.Step();
  }
}

// A boss that dies in the middle of a volley releases nothing more of it (what has left flies on):
// a boss already beaten, its walls opening, must not take a life.
TEST_F(BossParts, AVolleyUnderWayAtDeathReleasesNoMore) {
  const auto bullets = [&] { return w->FindObjectsOfType<Boss1BulletCollision>().size(); };
  for (const A volley : {A::High_Level_4_Bullet, A::FireMultiFollowBullet}) {
    SCOPED_TRACE(ToName(volley));
    Boss1Controller* boss = Boss(TypeBoss::Boss2_High);
    boss->StartFire(volley);
    // Both volleys release their bullets one after another, so this moment falls after the first
    // and before the second.
    w.StepSeconds(0.15f);  // one bullet out
    const size_t released = bullets();
    ASSERT_EQ(released, 1u);
    boss->GetComponent<LoadDataBoss>()->OnBossCollision(1000);
    // Long enough for the rest of the volley. The count must stay at one, which also shows that
    // the bullet already out is not removed with the boss's death.
    w.StepSeconds(1.0f);
    EXPECT_EQ(bullets(), released);
    w->Destroy(&boss->gameObject());
    // The collision component sits on a child, so its parent has to be destroyed for the whole
    // bullet to go.
    for (auto* b : w->FindObjectsOfType<Boss1BulletCollision>()) w->Destroy(&b->transform().parent()->gameObject());
    w.Step();
  }
}

TEST_F(BossParts, FireSpecialsSideBulletsAndTheLaunchForceFollowTheBossesTurn) {
  for (float sx : {1.0f, -1.0f}) {
    Boss1Controller* boss = Boss(TypeBoss::Boss1_High);
    boss->transform().SetLocalScale({sx, 1, 1});
    // Read after the turn, since mirroring the boss also mirrors where its children stand.
    const Vector3 mount = boss->mount->transform().position();
    boss->StartFire(A::FireSpecial);
    // Offsets from the mount, taken before any step so that the bullets have not moved. The checks
    // rely on the search giving them in the order they were made: middle, then +0.5, then -0.5,
    // with the last two swapped on a turned boss.
    std::vector<float> xs;
    for (auto* b : w->FindObjectsOfType<Boss1BulletCollision>())
      xs.push_back(b->transform().parent()->position().x - mount.x);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 0, 1e-4f);
    EXPECT_NEAR(xs[1], 0.5f * sx, 1e-4f) << "the second bullet goes to the boss's right, mirrored when turned";
    EXPECT_NEAR(xs[2], -0.5f * sx, 1e-4f);
    for (auto* b : w->FindObjectsOfType<Boss1BulletCollision>()) w->Destroy(&b->transform().parent()->gameObject());
    boss->HighLevel3Bullet();
    // The steps clear away the three destroyed bullets and let the launch force turn into speed.
    w.Step(3);
    float vy = 0;
    for (auto* b : w->FindObjectsOfType<Boss1BulletCollision>())
      if (auto* body = b->GetComponentInParent<engine::Rigidbody2D>()) vy += body->velocity().y;
    // Only the sign of the summed speed matters: with a scale of 1 both sides are true, with -1
    // both are false.
    EXPECT_EQ(vy<0, sx> 0) << "downwards, or upwards on a turned boss";
    w->Destroy(&boss->gameObject());
    for (auto* b : w->FindObjectsOfType<Boss1BulletCollision>()) w->Destroy(&b->transform().parent()->gameObject());
    w.Step();
  }
}

TEST_F(BossParts, FourUpwardBulletsUseEachFactorOnce) {
  Boss1Controller* boss = Boss(TypeBoss::Boss2_High);
  // Several rounds, because the order of the factors may differ from volley to volley while the
  // set must not.
  for (int round = 0; round < 5; ++round) {
    boss->StartCoroutine(boss->HighLevel4Bullet(), "HighLevel4Bullet");
    w.StepSeconds(0.7f);
    std::vector<float> xs;
    for (auto* b : w->FindObjectsOfType<Boss1BulletCollision>()) {
      auto* body = b->GetComponentInParent<engine::Rigidbody2D>();
      // The launch's sideways speed over its upward one: the factor.
      const float up = Boss1Controller::LAUNCH_UP_FORCE * w->time().fixedDeltaTime / body->mass();
      // Rounded to tenths so that the exact comparison below holds: 0.1998 becomes 0.2.
      xs.push_back(std::round(body->velocity().x / up * 10) / 10);
      w->Destroy(&b->transform().parent()->gameObject());
    }
    // The bullets come in launch order. Sorted, they can be compared as a set, in which a factor
    // used twice would show.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-0.5f, -0.2f, 0.2f, 0.5f})) << "round " << round;
    w.Step();
  }
}

TEST_F(BossParts, AMaceThatComesBackAfterItsBossIsGoneGoesToo) {
  PlayerController* player = Character({-3, -3, 0});
  Boss1Controller* boss = Boss(TypeBoss::Boss1_Normal);
  boss->transform().SetPosition({3, 2, 0});
  boss->ThrowMaceToPlayer();
  const auto maces = [&] {
    int n = 0;
    for (GameObject* g : w->AllObjects()) n += g->name() == "BossMaceThrown";
    return n;
  };
  EXPECT_EQ(maces(), 3);
  EXPECT_FALSE(boss->maceObj->GetComponent<engine::SpriteRenderer>()->enabled()) << "the hand is empty";
  // The boss goes while its maces are in the air, so they have no hand to come back to.
  w->Destroy(&boss->gameObject());
  w.StepSeconds(1.5f);
  EXPECT_EQ(maces(), 0) << "no mace is left in the scene for ever";
  (void)player;
}

TEST_F(BossParts, BulletsSpendThemselvesOnTheirFirstContact) {
  // A character standing on nothing: a bullet dropped on it kills it once and does not burst.
  PlayerController* player = Character({0, 0, 0});
  // Counts reports rather than looking at a state, so a bullet that killed twice would be noticed.
  int deaths = 0;
  player->OnPlayerDead = engine::Callback<>::Unguarded([&] { ++deaths; });
  GameObject* onPlayer = Make("prefabs/BossBullet", {0, 2.5f, 0});
  auto* hit = onPlayer->GetComponentInChildren<Boss1BulletCollision>();
  w.StepSeconds(1.5f);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(hit->effect->activeSelf()) << "no burst on the character";
  // The collider is switched off at the first contact, which is what keeps the same bullet from
  // striking again.
  EXPECT_FALSE(hit->GetComponent<engine::Collider2D>()->enabled());

  // On the ground: a burst, and gone two seconds later.
  GameObject* ground = Make("Items/Ground", {10, -3, 0});
  (void)ground;
  // The three bullets fall at x 0, 10 and 20, far enough apart that none reaches another's target.
  GameObject* onGround = Make("prefabs/BossBullet", {10, 0, 0});
  const engine::Ref<GameObject> landed(onGround);
  // Followed separately from the bullet, so that a burst left behind in the scene would be
  // noticed.
  engine::Ref<GameObject> burst(onGround->GetComponentInChildren<Boss1BulletCollision>()->effect.Get());
  w.StepSeconds(1.2f);
  ASSERT_TRUE(landed);
  EXPECT_TRUE(burst && burst->activeSelf());
  // The landing came before 1.2 seconds, so two seconds after it lies before this wait ends at
  // 3.2.
  w.StepSeconds(2.0f);
  EXPECT_FALSE(landed);
  EXPECT_FALSE(burst);

  // Neither ground nor character (a wall): spent, and gone only once it has fallen out of the world.
  Make("prefabs/ArenaWallLeft", {20, -4, 0});
  GameObject* onWall = Make("prefabs/BossBullet", {20, 3, 0});
  const engine::Ref<GameObject> spent(onWall);
  auto* wallHit = onWall->GetComponentInChildren<Boss1BulletCollision>();
  // By now the bullet has met the wall and stopped colliding, but unlike one that hit the ground
  // it has no timed end and keeps falling.
  w.StepSeconds(1.0f);
  ASSERT_TRUE(spent);
  EXPECT_FALSE(wallHit->GetComponent<engine::Collider2D>()->enabled());
  EXPECT_FALSE(wallHit->effect->activeSelf());
  w.StepSeconds(4.0f);
  EXPECT_FALSE(spent) << "below -20 it goes";
  EXPECT_EQ(deaths, 1);
}

TEST_F(BossParts, AThrowDealsTheDamageCarriedWhenItLeftTheHand) {
  // The bare world has no run state of its own. It is made before the character, whose weapon is
  // loaded in the step that follows.
  engine::Instantiate(*engine::TemplateAsset::FromText(
      R"({"name": "DataManager", "components": [{"type": "DataManager", "dataLevel": "MainGame/data.json",
          "dataWapons": "tables/DataWaponsAsset"}]})",
      "run state"));
  PlayerController* player = Character({-4, 0, 0});
  w.Step();  // its weapon is loaded
  Boss1Controller* boss = Boss(TypeBoss::Boss1_Low);
  boss->transform().SetPosition({2, 0, 0});
  auto* load = player->GetComponent<PlayerLoadData>();
  // Read before the throw. If it were 5, the boss must end at 45, even though the upgrade changes
  // the character's damage while the weapon flies.
  const int dame = load->Dame();
  ASSERT_GT(dame, 0);
  player->GetComponent<PlayerAttacks>()->Attack();
  load->dataPlayer.currentTypeDameUpgrade = TypeDameUpgrade::Dame_5;  // upgraded mid-flight
  w.StepSeconds(0.6f);
  EXPECT_EQ(boss->GetComponent<LoadDataBoss>()->Health(), 50 - dame);
  EXPECT_EQ(Count("boss_hit"), 1);

  // A miss: the boss has moved on by the time the weapon arrives where it was. The weapon hides
  // at once and goes a second later.
  player->GetComponent<PlayerAttacks>()->Attack();
  auto* weapon = w->FindObjectOfType<WaponsCollision>();
  ASSERT_NE(weapon, nullptr);
  // Refers to the weapon's parent, the object that must disappear as a whole.
  const engine::Ref<GameObject> missed(&weapon->transform().parent()->gameObject());
  // Moved before any step is taken, so the weapon still heads for the place the boss had when it
  // was thrown.
  boss->transform().SetPosition({40, 30, 0});
  w.StepSeconds(0.35f);
  ASSERT_TRUE(missed);
  // Hidden but still in the scene: the object outlives its picture by a second.
  EXPECT_FALSE(missed->GetComponentInChildren<engine::SpriteRenderer>(true)->enabled());
  w.StepSeconds(1.1f);
  EXPECT_FALSE(missed);
  // Still the one hit of the first throw: the miss dealt nothing.
  EXPECT_EQ(Count("boss_hit"), 1);
}

TEST_F(BossParts, AttackItemsLandAnywhereInTheRectangleEdgesIncluded) {
  // The canvas holds one rectangle of 400 by 100 and one without any size, for the ordinary and
  // the extreme case.
  GameObject* canvas = engine::Instantiate(*engine::TemplateAsset::FromText(
      R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
           {"name": "range", "id": 2, "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}]},
           {"name": "line", "id": 3, "components": [{"type": "RectTransform", "sizeDelta": [0, 0],
            "anchoredPosition": [120, -40]}]}]})",
      "attack range"));
  GameObject* owner = w->CreateGameObject("Manager");
  auto* items = owner->AddComponent<RandomRangePlayerAttack>();
  items->templateEffectHold = engine::Prefab::Load("prefabs/AttackItem");
  const auto rectOf = [&](const char* name) {
    for (engine::Transform* c : canvas->transform().children())
      if (c->gameObject().name() == name) return c->gameObject().GetComponent<engine::RectTransform>();
    return static_cast<engine::RectTransform*>(nullptr);
  };
  // A rectangle of no size: the only place is its edge, exactly.
  items->randomRange = rectOf("line");
  // Smallest and largest are the same here, so whatever is drawn must give that very number, which
  // is why the comparison is exact.
  const auto r0 = StaticUtils::GetPosRectange(*items->randomRange);
  const Vector3 at = items->ShowAttackHold()->transform().position();
  EXPECT_EQ(at.x, r0.minX);
  EXPECT_EQ(at.y, r0.minY);

  items->randomRange = rectOf("range");
  const auto r = StaticUtils::GetPosRectange(*items->randomRange);
  float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
  // In an even spread, the chance that 2000 draws all miss a strip of 1% is 0.99 to the power
  // 2000, about two in a billion, so the checks at the edges need no fixed seed.
  for (int i = 0; i < 2000; ++i) {
    GameObject* item = items->ShowAttackHold();
    const Vector3 p = item->transform().position();
    // Stops at the first item outside. The edges themselves are allowed.
    ASSERT_TRUE(p.x >= r.minX && p.x <= r.maxX && p.y >= r.minY && p.y <= r.maxY) << p.x << ", " << p.y;
    lowX = std::min(lowX, p.x), highX = std::max(highX, p.x), lowY = std::min(lowY, p.y), highY = std::max(highY, p.y);
    w->Destroy(item);
  }
  // One hundredth of each side: on a side 4 units long, the outermost item must lie within 0.04 of
  // the edge.
  const float w4 = (r.maxX - r.minX) * 0.01f, h4 = (r.maxY - r.minY) * 0.01f;
  EXPECT_LT(lowX - r.minX, w4) << "the whole width is used";
  EXPECT_LT(r.maxX - highX, w4);
  EXPECT_LT(lowY - r.minY, h4);
  EXPECT_LT(r.maxY - highY, h4);
}

}  // namespace
}  // namespace quillbox
