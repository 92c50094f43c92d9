/*
 * Runs a boss from its intro to its removal by passing control between animation triggers, timed
 * routines and tweens tied to the boss's own object. In the fight, RandomAnimation waits, triggers
 * one attack and pauses the patrol; the animation calls StartFire to release it, and leaving the
 * attack's state reaches EndAnimation, which resumes the patrol and starts the next wait. The loop
 * therefore depends on ListenToStates having hooked up the state exits. The flags isBossDead and
 * paused_ are shared by these paths and decide whether a late callback may still carry the fight
 * on.
 */
#include "bosses/boss1_controller.h"

#include <cmath>
#include <string>

#include "bosses/boss1_state_machine_animation.h"
#include "bosses/boss_health_bar.h"
#include "bosses/boss_sounds.h"
#include "bosses/load_data_boss.h"
#include "effects/shake_one_object.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "player/player_controller.h"

namespace quillbox {

using engine::GameObject;
using engine::Tween;
using engine::Vector2;
using engine::Vector3;

namespace {

int Value(TypeBoss type) { return static_cast<int>(type); }

// Asks an object's shake for a short one, unless it is already shaking: a release in the middle
// of a shake goes on without one.
void ShakeIfStill(GameObject* object, float duration, float magnitude) {
  if (!object) return;
  auto* shake = object->GetComponent<ShakeOneObject>();
  if (shake && !shake->shaking) shake->ShakeObjectNotRotaionWithMagnitude(duration, magnitude);
}

// Switches off only the drawing, not the object. Its transform stays in use: CreateMace reads the
// hand mace's position after ThrowMaceToPlayer has hidden it.
void ShowSprite(const engine::Ref<GameObject>& object, bool visible) {
  if (!object) return;
  if (auto* sprite = object->GetComponentInChildren<engine::SpriteRenderer>(true)) sprite->SetEnabled(visible);
}

}  // namespace

void Boss1Controller::SetModeBoss(TypeBoss type) {
  typeBoss = type;
  // The numeric order of TypeBoss matters here: each step up keeps what the lower ones added.
  // Boss1_Normal ends with 4 basic and 3 advanced attacks, Boss1_High with 4 and 5, and a kind
  // below Boss1_Low returns with nothing added. The lists are appended to, not cleared, so entries
  // from an earlier call stay.
  if (Value(type) < Value(TypeBoss::Boss1_Low)) return;
  listSkillBossOld.insert(listSkillBossOld.end(), {TypeAnimatorBoss::FireBoth, TypeAnimatorBoss::FireLeft,
                                                   TypeAnimatorBoss::FireRight, TypeAnimatorBoss::FireSpecial});
  EnableListObject(false, false);
  if (Value(typeBoss) < Value(TypeBoss::Boss1_Normal)) return;
  listSkillBossNew.insert(listSkillBossNew.end(), {TypeAnimatorBoss::FireMultiFollowBullet,
                                                   TypeAnimatorBoss::CollapeAndDrop, TypeAnimatorBoss::ThrowMace});
  EnableListObject(true, false);
  if (Value(typeBoss) < Value(TypeBoss::Boss1_High)) return;
  listSkillBossNew.insert(listSkillBossNew.end(),
                          {TypeAnimatorBoss::High_Level_4_Bullet, TypeAnimatorBoss::High_Level_3_Bullet});
  EnableListObject(true, true);
}

// The second flag chooses whether listObjActive2 is touched at all, not whether it is shown:
// (false, false) hides the first list and leaves the second as it was.
void Boss1Controller::EnableListObject(bool isActive, bool activeAllLevel) {
  for (auto& part : listObjActive)
    if (part) part->SetActive(isActive);
  if (!activeAllLevel) return;
  for (auto& part : listObjActive2)
    if (part) part->SetActive(isActive);
}

void Boss1Controller::Start() {
  // Without isTest nothing here starts the fight; the boss stands by until StartMoveIntro is
  // called from outside.
  if (isTest) {
    StartMoveIntro(nullptr);
    SetModeBoss(typeBoss);
  }
  ListenToStates();
}

// Without these callbacks neither the end of the intro nor the end of an attack would be noticed,
// and the boss would stay paused after its first attack. Works whether or not StartMoveIntro has
// already fetched the animator.
void Boss1Controller::ListenToStates() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!animator) return;
  for (Boss1StateMachineAnimation* state : animator->GetBehaviours<Boss1StateMachineAnimation>())
    state->OnStateExitCallback = engine::Bind(this, &Boss1Controller::EndAnimation);
}

void Boss1Controller::OnDestroy() { Tween::Cancel(&gameObject()); }

Vector3 Boss1Controller::ScreenToWorld(float x, float y) {
  const engine::Camera* camera = engine::Camera::main();
  return camera ? camera->ScreenToWorldPoint({x, y, 0}) : Vector3{};
}

float Boss1Controller::ScaleX() const { return transform().localScale().x; }

// A part that is not set falls back to the boss's own position, so an attack still has a place to
// leave from.
Vector3 Boss1Controller::PositionOf(const engine::Ref<GameObject>& part) const {
  return part ? part->transform().position() : transform().position();
}

void Boss1Controller::Trigger(TypeAnimatorBoss type) {
  if (animator) animator->SetTrigger(ToName(type));
}

void Boss1Controller::StartMoveIntro(engine::Callback<> onEndIntro) {
  // Fetched here too, because the Intro trigger below needs it and Start may not have run yet.
  animator = GetComponent<engine::Animator>();
  OnEndIntro = std::move(onEndIntro);
  const int middleX = engine::Screen::width() / 2;  // whole pixels, rounded down
  const Vector3 top = ScreenToWorld(static_cast<float>(middleX), static_cast<float>(engine::Screen::height()));
  transform().SetPosition({top.x, top.y + deltaHeight, 0});
  Trigger(TypeAnimatorBoss::Intro);
  // The drop runs beside the intro animation, and its end starts nothing: the fight begins when
  // the IntroReset state is left. OutBack carries the boss a little past introHeight before it
  // settles there.
  Tween::MoveY(&gameObject(), introHeight, INTRO_DROP_TIME).SetEase(engine::Ease::OutBack);
}

void Boss1Controller::StartMoveAndAttack() {
  if (!paused_) StartCoroutine(RandomAnimation(), ROUTINE_RANDOM_ANIMATION);
  const int middleY = engine::Screen::height() / 2;  // whole pixels, rounded down
  const float middle = static_cast<float>(middleY);
  const float left = ScreenToWorld(0, middle).x;
  const float right = ScreenToWorld(static_cast<float>(engine::Screen::width()), middle).x;
  // Replaces the authored end points. With screen edges at x -9 and 9 and an inset of 1.3, the
  // patrol runs from -7.7 to 7.7.
  xStart = left + deltaWidth;
  xEnd = right - deltaWidth;
  // A ping-pong returns to the place where it began, so it is created only once the boss stands at
  // xStart.
  Tween::MoveX(&gameObject(), xStart, MOVE_TO_PATROL_TIME).OnComplete(engine::Bind(this, [this] {
    // The boss has no parent: its local x is its world x.
    Tween::MoveLocalX(&gameObject(), xEnd, TIME_TO_MOVE_ONE_ROUND).SetLoopPingPong();
  }));
  if (paused_) Tween::Pause(&gameObject());  // paused before its intro ended: it sets off when resumed
}

float Boss1Controller::GetTimeRandom() const { return engine::Random::Range(timeMinToAttack, timeMaxToAttack); }

Boss1Controller::TypeAnimatorBoss Boss1Controller::GetRandomType() const {
  if (isTest) return TypeAnimatorBoss::High_Level_3_Bullet;
  const std::vector<TypeAnimatorBoss>* list = nullptr;
  if (typeBoss == TypeBoss::Boss1_Low) {
    list = &listSkillBossOld;
  } else if (Value(typeBoss) < Value(TypeBoss::Boss1_Normal)) {
    return TypeAnimatorBoss::FireBoth;
  } else {
    // The upper bound is excluded, so r is 0 to 99 and 0 to 59 picks the advanced list. With the
    // lists filled once, a Boss1_High draws each of its 5 advanced attacks 12% of the time and
    // each of the 4 basic ones 10%; for Boss1_Normal the 3 advanced ones get 20% each.
    const int r = engine::Random::Range(0, 100);
    list = r >= ADVANCED_ATTACK_SHARE ? &listSkillBossOld : &listSkillBossNew;
  }
  // A kind whose lists were never filled (SetModeBoss not called) still has something to do.
  if (list->empty()) return TypeAnimatorBoss::FireBoth;
  return (*list)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
}

engine::Routine Boss1Controller::RandomAnimation() {
  co_await engine::WaitForSeconds{GetTimeRandom()};
  // Checked after the wait, since the boss can die or be paused while it lasts.
  if (isBossDead || paused_) co_return;
  const TypeAnimatorBoss type = GetRandomType();
  engine::Trace::Emit("boss_attack", {{"kind", std::string(ToName(type))}});
  Trigger(type);
  Tween::Pause(&gameObject());  // the patrol waits for the attack to end
}

void Boss1Controller::RestartAttackLoop() {
  // At most one wait may be pending, or two attacks would be drawn. A boss resumed in the middle
  // of an attack starts a wait, and the end of that attack then replaces it with a new one.
  StopCoroutine(ROUTINE_RANDOM_ANIMATION);
  StartCoroutine(RandomAnimation(), ROUTINE_RANDOM_ANIMATION);
}

void Boss1Controller::EndAnimation(TypeAnimatorBoss typeAnimatorBoss) {
  if (isBossDead) return;
  // Handled ahead of the pause check: the intro ends only once, and skipping it would leave no
  // patrol to resume. OnEndIntro runs first, so a pause made inside it is already seen by
  // StartMoveAndAttack.
  if (typeAnimatorBoss == TypeAnimatorBoss::IntroReset) {
    OnEndIntro();
    StartMoveAndAttack();
    if (!isTest)
      if (const auto* data = GetComponent<LoadDataBoss>()) BossHealthBar::OnShow.Invoke(data->Name(), data->Health());
    return;
  }
  // Paused, the attack that was playing ends without a next one: resuming starts the loop again.
  if (paused_) return;
  Tween::Resume(&gameObject());
  RestartAttackLoop();
}

void Boss1Controller::StartFire(TypeAnimatorBoss type) {
  // The animation can still reach its moment of release after the boss has died.
  if (isBossDead) return;
  if (const engine::Camera* camera = engine::Camera::main())
    ShakeIfStill(&camera->gameObject(), RELEASE_SHAKE_TIME, RELEASE_SHAKE_MAGNITUDE);
  if (const std::optional<BossSound> release = ReleaseSoundOf(type)) PlayBossSound(*release);
  const float sx = ScaleX();
  switch (type) {
    case TypeAnimatorBoss::FireLeft:
      CreateObject(PositionOf(fingerLeft));
      break;
    case TypeAnimatorBoss::FireRight:
      CreateObject(PositionOf(fingerRight));
      break;
    case TypeAnimatorBoss::FireBoth:
      CreateObjects({PositionOf(fingerLeft), PositionOf(fingerRight)});
      break;
    case TypeAnimatorBoss::FireSpecial: {
      const Vector3 m = PositionOf(mount);
      // Scaled with the boss: at x scale 2 the side bullets start 1 unit from the mount instead of
      // 0.5.
      const Vector3 side{SPECIAL_SIDE_OFFSET * sx, 0, 0};
      CreateObjects({m, m + side, m - side});
      break;
    }
    case TypeAnimatorBoss::FireMultiFollowBullet:
      StartCoroutine(GetMultiFollowBulletPos(), "GetMultiFollowBulletPos");
      break;
    case TypeAnimatorBoss::CollapeAndDrop:
      MoveToPlayer();
      break;
    case TypeAnimatorBoss::ThrowMace:
      ThrowMaceToPlayer();
      break;
    case TypeAnimatorBoss::High_Level_4_Bullet:
      StartCoroutine(HighLevel4Bullet(), "HighLevel4Bullet");
      break;
    case TypeAnimatorBoss::High_Level_3_Bullet:
      HighLevel3Bullet();
      break;
    default:
      break;
  }
}

void Boss1Controller::CreateObjects(const std::vector<Vector3>& positions) {
  for (const Vector3& p : positions) CreateObject(p);
}

GameObject* Boss1Controller::CreateObject(Vector3 pos) {
  if (!templateBulletBoss1) return nullptr;
  GameObject* bullet = world().Instantiate(*templateBulletBoss1, pos, engine::Quaternion::identity());
  // Bullets take the boss's size. Callers that go on to use the result must allow for null, which
  // is returned when no template is set.
  bullet->transform().SetLocalScale(transform().localScale());
  return bullet;
}

engine::Routine Boss1Controller::GetMultiFollowBulletPos() {
  // Along the left finger, reaching past it; the finger is read again at every shot.
  static constexpr struct {
    float wait;
    float reach;
  } kShots[] = {{0.1f, 1.5f}, {0.16f, 1.1f}, {0.1f, 1.5f}};
  // The waits add up, so the shots leave 0.1, 0.26 and 0.36 seconds after the release.
  for (const auto& shot : kShots) {
    co_await engine::WaitForSeconds{shot.wait};
    if (isBossDead) co_return;  // a dying boss releases nothing more
    const Vector3 b = transform().position();
    // A reach above 1 goes beyond the finger: with the boss at (0, 12), the finger at (-2, 11) and
    // reach 1.5, the bullet starts at (-3, 10.5).
    CreateObject(b + (PositionOf(fingerLeft) - b) * shot.reach);
  }
}

engine::Routine Boss1Controller::HighLevel4Bullet() {
  std::vector<float> factors{0.5f, 0.2f, -0.2f, -0.5f};
  for (int i = 0; i < 4; ++i) {
    if (isBossDead) co_return;
    const auto k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(factors.size())));
    CreateObjectWithForce(factors[k]);
    // Removing the drawn factor means the four slants are each used once, in random order. The
    // wait follows the launch, so bullets leave at 0, 0.2, 0.4 and 0.6 seconds.
    factors.erase(factors.begin() + static_cast<std::ptrdiff_t>(k));
    if (i < 3) co_await engine::WaitForSeconds{0.2f};
  }
}

void Boss1Controller::CreateObjectWithForce(float forceX) {
  GameObject* bullet = CreateObject(PositionOf(mount));
  // No template or no rigid body means no push. At scale 1 a factor of 0.5 gives the force (65,
  // 130).
  if (auto* body = bullet ? bullet->GetComponent<engine::Rigidbody2D>() : nullptr)
    body->AddForce(Vector2{forceX, 1} * (ScaleX() * LAUNCH_UP_FORCE));
}

void Boss1Controller::HighLevel3Bullet() {
  for (float forceX : {-0.5f, 0.0f, 0.5f}) CreateObjectHighLevel3Bullet(forceX);
}

void Boss1Controller::CreateObjectHighLevel3Bullet(float forceX) {
  GameObject* bullet = CreateObject(PositionOf(mount));
  if (auto* body = bullet ? bullet->GetComponent<engine::Rigidbody2D>() : nullptr)
    body->AddForce(Vector2{forceX, -1} * (ScaleX() * LAUNCH_DOWN_FORCE));
}

Vector3 Boss1Controller::GetPos() const {
  const PlayerController* player = world().FindObjectOfType<PlayerController>();
  return player ? player->transform().position() : Vector3{};
}

void Boss1Controller::MoveToPlayer() {
  // One ping-pong brings the boss back to where the lunge began, 2 seconds in all, so the patrol
  // can go on from the same spot. The player's position is read once, at the start; the lunge does
  // not follow.
  Tween::Move(&gameObject(), GetPos(), LUNGE_TIME).SetEase(engine::Ease::InBack).SetLoopPingPong(1);
}

void Boss1Controller::ThrowMaceToPlayer() {
  ShowSprite(maceObj, false);
  const Vector3 p = GetPos() + Vector3{0, MACE_TARGET_RAISE, 0};
  const Vector3 spread{MACE_TARGET_SPREAD, 0, 0};
  CreateMace(p);
  CreateMace(p + spread);
  // Comes to p - spread. For a player at x 3 the three maces aim at 3, 4.2 and 1.8.
  CreateMace(p + spread - spread * 2.0f);
}

void Boss1Controller::CreateMace(Vector3 target) {
  if (!templateBulletBoss2) return;
  const Vector3 from = PositionOf(maceObj);
  GameObject* copy = world().Instantiate(*templateBulletBoss2, from, engine::Quaternion::identity());
  copy->transform().SetLocalScale(transform().localScale());
  const Vector3 d = target - from;
  // Turns the copy's x axis towards the target: an offset of (-3, -3) gives -135 degrees.
  copy->transform().SetRotation(engine::Quaternion::Euler(0, 0, std::atan2(d.y, d.x) * engine::kRad2Deg));
  // Remembered at the throw, so the hand mace is put back at this local position when the copy
  // returns 1.4 seconds later.
  const Vector3 handAt = maceObj ? maceObj->transform().localPosition() : Vector3{};
  // Bound to the copy, not the boss: a copy that comes back after its boss has gone still goes.
  const engine::Ref<GameObject> thrown(copy);
  const engine::Ref<Boss1Controller> self(this);
  Tween::Move(copy, target, MACE_FLIGHT_TIME).SetLoopPingPong(1).OnComplete(engine::Bind(copy, [thrown, self, handAt] {
    if (thrown) thrown->world().Destroy(thrown.Get());
    Boss1Controller* boss = self.Get();
    if (!boss) return;
    ShowSprite(boss->maceObj, true);
    if (boss->maceObj) boss->maceObj->transform().SetLocalPosition(handAt);
    boss->Trigger(TypeAnimatorBoss::ThrowMaceReset);
  }));
}

void Boss1Controller::OnBossDead() {
  if (isBossDead) return;
  isBossDead = true;
  StopCoroutine(ROUTINE_RANDOM_ANIMATION);
  Trigger(TypeAnimatorBoss::Boss1Crazy);
  // Must come before the delayed calls below: they are tied to the same object, and cancelling
  // after them would drop the boss's removal too.
  Tween::Cancel(&gameObject());  // patrol, lunge and intro; bullets and mace copies fly on
  ShakeIfStill(&gameObject(), DEATH_SHAKE_TIME, DEATH_SHAKE_MAGNITUDE);
  engine::Trace::Emit("boss_dead", {{"kind", std::string(ToName(typeBoss))}});
  PlayBossSound(BossSound::Death);

  // The namespace is spelled out because the member IsLastBoss, which takes no argument, would
  // otherwise hide the free function.
  if (quillbox::IsLastBoss(typeBoss)) {
    SetIsLastBoss(true);
    Tween::DelayedCall(&gameObject(), LAST_BOSS_EXPLODE_AFTER, engine::Bind(this, [this] {
      if (headBody) headBody->SetActive(false);
      if (effectBoom) effectBoom->SetActive(true);
      PlayBossSound(BossSound::Explosion);
    }));
    // Counted from the death, not from the explosion, which leaves the explosion 3 seconds before
    // the boss is removed.
    Tween::DelayedCall(&gameObject(), LAST_BOSS_REMOVE_AFTER,
                       engine::Bind(this, [this] { world().Destroy(&gameObject()); }));
    return;
  }
  Tween::DelayedCall(&gameObject(), FLY_OFF_AFTER, engine::Bind(this, [this] {
    const int middleX = engine::Screen::width() / 2;  // whole pixels, rounded down
    const Vector3 top = ScreenToWorld(static_cast<float>(middleX), static_cast<float>(engine::Screen::height()));
    // The screen's top is read when the boss leaves, not when it dies. With the top at y 15 it
    // flies to 20 and is destroyed on arrival, 2.2 seconds after the death.
    Tween::MoveY(&gameObject(), top.y + FLY_OFF_ABOVE_SCREEN, FLY_OFF_TIME)
        .SetEase(engine::Ease::InBack)
        .OnComplete(engine::Bind(this, [this] { world().Destroy(&gameObject()); }));
  }));
}

void Boss1Controller::OnPauseBoss() {
  paused_ = true;
  // Stops only the wait for the next attack. Shots still due from GetMultiFollowBulletPos or
  // HighLevel4Bullet keep coming.
  StopCoroutine(ROUTINE_RANDOM_ANIMATION);
  Tween::Pause(&gameObject());
}

void Boss1Controller::OnResumeBoss() {
  paused_ = false;
  if (isBossDead) return;  // a dying boss has no loop to go back to
  // Begins a whole new wait; time already waited before the pause is not counted.
  RestartAttackLoop();
  Tween::Resume(&gameObject());
}

}  // namespace quillbox
