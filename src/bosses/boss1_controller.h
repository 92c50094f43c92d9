#pragma once
// The behaviour of every boss. The kind decides which attacks it may use and which extra parts
// of its body show; its animation state machine is content that the controller drives by
// triggers named after TypeAnimatorBoss values and listens to through two threads: the attack
// animations call StartFire at the moment of release, and states marked with a
// Boss1StateMachineAnimation report when they are left (the intro's end, an attack's end).
//
// A fight: StartMoveIntro drops the boss in from above the screen and plays its intro; when the
// intro is over the boss moves to the left patrol point, patrols from edge to edge and every few
// seconds stops to play an attack picked at random from its skill lists. OnBossDead plays its
// death and removes it.

#include <cstdint>
#include <vector>

#include "bosses/type_animator_boss.h"
#include "data/game_types.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template_asset.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class Boss1Controller : public engine::Component {
  QB_COMPONENT(Boss1Controller, engine::Component)

 public:
  using TypeAnimatorBoss = quillbox::TypeAnimatorBoss;

  static constexpr float TIME_TO_MOVE_ONE_ROUND = 4.0f;  // one patrol leg, seconds
  static constexpr const char* ROUTINE_RANDOM_ANIMATION = "RandomAnimation";
  // The share of draws, out of 100, that take an advanced attack when the boss has them.
  static constexpr int ADVANCED_ATTACK_SHARE = 60;

  engine::Callback<> OnEndIntro;

  // Authored on the template.
  bool isTest = false;  // placed straight into a scene: runs by itself, without a health bar
  TypeBoss typeBoss = TypeBoss::Normal;
  engine::Ref<engine::GameObject> headBody;  // hidden when a last boss explodes
  engine::Prefab templateBulletBoss1;        // the bullet; its root has a rigid body
  engine::Prefab templateBulletBoss2;        // the thrown mace copy
  engine::Ref<engine::GameObject> fingerLeft;
  engine::Ref<engine::GameObject> fingerRight;
  engine::Ref<engine::GameObject> mount;  // FireSpecial and the launched bullets leave here
  float timeMinToAttack = 2.0f;
  float timeMaxToAttack = 5.0f;
  float deltaWidth = 1.3f;   // patrol inset from each screen edge
  float deltaHeight = 2.0f;  // how far above the screen's top edge the intro starts
  // World height the boss drops to in its intro and patrols at.
  float introHeight = 12.0f;
  float xStart = -5.0f;  // patrol end points, taken from the screen when the fight starts
  float xEnd = 5.0f;
  std::vector<engine::Ref<engine::GameObject>> listObjActive;   // shown from Boss1_Normal up
  engine::Ref<engine::GameObject> maceObj;                      // the mace in the boss's hand
  std::vector<engine::Ref<engine::GameObject>> listObjActive2;  // shown from Boss1_High up
  engine::Ref<engine::GameObject> effectBoom;                   // a last boss's explosion

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, isTest);
    QB_FIELD(v, typeBoss);
    QB_FIELD(v, headBody);
    QB_FIELD(v, templateBulletBoss1);
    QB_FIELD(v, templateBulletBoss2);
    QB_FIELD(v, fingerLeft);
    QB_FIELD(v, fingerRight);
    QB_FIELD(v, mount);
    QB_FIELD(v, timeMinToAttack);
    QB_FIELD(v, timeMaxToAttack);
    QB_FIELD(v, deltaWidth);
    QB_FIELD(v, deltaHeight);
    QB_FIELD(v, introHeight);
    QB_FIELD(v, xStart);
    QB_FIELD(v, xEnd);
    QB_FIELD(v, listObjActive);
    QB_FIELD(v, maceObj);
    QB_FIELD(v, listObjActive2);
    QB_FIELD(v, effectBoom);
  }

  // Run time.
  engine::Ref<engine::Animator> animator;
  std::vector<TypeAnimatorBoss> listSkillBossOld;  // basic attacks
  std::vector<TypeAnimatorBoss> listSkillBossNew;  // advanced attacks
  bool isBossDead = false;

  TypeBoss CurrentTypeBoss() const { return typeBoss; }
  // True from the death of a boss whose kind ends the run.
  bool IsLastBoss() const { return isLastBoss_; }
  void SetIsLastBoss(bool value) { isLastBoss_ = value; }

  // Sets the kind, fills the skill lists and shows the extra parts the kind has.
  void SetModeBoss(TypeBoss type);
  // Places the boss above the screen and plays its intro; `onEndIntro` is called when it is over.
  void StartMoveIntro(engine::Callback<> onEndIntro);
  // The patrol and the attack loop.
  void StartMoveAndAttack();
  void EnableListObject(bool isActive, bool activeAllLevel);
  float GetTimeRandom() const;
  // The next attack, drawn from the skill lists with the kind's weights.
  TypeAnimatorBoss GetRandomType() const;
  // Releases an attack; called by the attack animations.
  void StartFire(TypeAnimatorBoss type);
  // A marked state was left.
  void EndAnimation(TypeAnimatorBoss typeAnimatorBoss);
  // One bullet at each point, in order.
  void CreateObjects(const std::vector<engine::Vector3>& positions);
  engine::GameObject* CreateObject(engine::Vector3 pos);
  void HighLevel3Bullet();
  void CreateObjectWithForce(float forceX);
  void CreateObjectHighLevel3Bullet(float forceX);
  // The lunge: at the player and back.
  void MoveToPlayer();
  void ThrowMaceToPlayer();
  void CreateMace(engine::Vector3 target);
  // The player's world position, or the origin when there is none.
  engine::Vector3 GetPos() const;
  // The death. Only the first call counts.
  void OnBossDead();
  // Freezes the attack loop and every move, and back. An attack already playing goes on, but its
  // end starts no next one: only OnResumeBoss does.
  void OnPauseBoss();
  void OnResumeBoss();

  // Timed routines of the attacks; RandomAnimation is the attack loop's one wait and one attack.
  engine::Routine RandomAnimation();
  engine::Routine GetMultiFollowBulletPos();
  engine::Routine HighLevel4Bullet();

  // Where the attacks leave from, in world units and as the boss is turned.
  static constexpr float SPECIAL_SIDE_OFFSET = 0.5f;  // FireSpecial's side bullets
  static constexpr float LAUNCH_UP_FORCE = 130.0f;    // High_Level_4_Bullet, times the x scale
  static constexpr float LAUNCH_DOWN_FORCE = 160.0f;  // High_Level_3_Bullet, times the x scale
  static constexpr float MACE_TARGET_RAISE = 1.5f;    // the maces aim above the feet
  static constexpr float MACE_TARGET_SPREAD = 1.2f;   // and to either side
  static constexpr float MACE_FLIGHT_TIME = 0.7f;     // one way
  static constexpr float LUNGE_TIME = 1.0f;           // one way
  static constexpr float INTRO_DROP_TIME = 0.5f;
  static constexpr float MOVE_TO_PATROL_TIME = 2.0f;
  static constexpr float RELEASE_SHAKE_TIME = 0.5f;  // the camera, at every release
  static constexpr float RELEASE_SHAKE_MAGNITUDE = 0.3f;
  static constexpr float DEATH_SHAKE_TIME = 1.0f;  // the boss itself
  static constexpr float DEATH_SHAKE_MAGNITUDE = 0.3f;
  static constexpr float LAST_BOSS_EXPLODE_AFTER = 1.0f;
  static constexpr float LAST_BOSS_REMOVE_AFTER = 4.0f;
  static constexpr float FLY_OFF_AFTER = 1.2f;  // any other boss leaves upwards
  static constexpr float FLY_OFF_TIME = 1.0f;
  static constexpr float FLY_OFF_ABOVE_SCREEN = 5.0f;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ListenToStates();
  void Trigger(TypeAnimatorBoss type);
  void RestartAttackLoop();
  // The main camera's world point of a screen point, at depth 0 (the origin without a camera).
  static engine::Vector3 ScreenToWorld(float x, float y);
  float ScaleX() const;
  engine::Vector3 PositionOf(const engine::Ref<engine::GameObject>& part) const;

  bool isLastBoss_ = false;
  bool paused_ = false;
};

}  // namespace quillbox
