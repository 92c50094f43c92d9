#pragma once
// The player character. It runs by itself in the direction it faces; the player only jumps
// (hold for a higher jump, press again in the air for one more) and holds it in place. Walls
// turn it around, deadly objects start its dying sequence, and everything it touches goes to
// the run controller through the three callbacks below.
//
// The character does nothing until CanMove is set (the run controller does so right after it
// creates one), so a character standing in a menu scene neither runs nor reacts.

#include "data/game_types.h"
#include "engine/animation/animator.h"
#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class PlayerController : public engine::Component {
  QB_COMPONENT(PlayerController, engine::Component)

 public:
  // Animator parameters.
  static constexpr const char* ANIMATION_PLAYER_IS_IDLE = "isIdle";  // not used by the state machine
  static constexpr const char* ANIMATION_PLAYER_IS_JUMP = "isJumping";
  static constexpr const char* ANIMATION_PLAYER_IS_DEAD = "isDead";
  static constexpr const char* ANIMATION_PLAYER_ISRUNNING = "isRunning";
  static constexpr const char* ANIMATION_PLAYER_IS_TAKE_OF = "takeOf";
  // State played for the second jump, so that it reads differently from the first.
  static constexpr const char* ANIMATION_PLAYER_DOUBLE_JUMP = "DoubleJump";
  static constexpr const char* BUTTON_CONTROL_HOLD = "Hold";
  static constexpr const char* BUTTON_CONTROL_JUMP = "Jump";
  static constexpr float MOVE_INPUT = 0.5f;

  static constexpr float FALL_OUT_HEIGHT = -20.0f;   // world units
  static constexpr float SPRING_FACTOR = 2.5f;       // times jumpForce
  static constexpr float WALL_BOUNCE_FACTOR = 1.5f;  // times jumpForce, airborne wall contact
  static constexpr float FADE_DELAY = 2.0f;          // seconds a dead character shows before fading

  // Set by the run controller; each is called only when set.
  engine::Callback<> OnPlayerDead;
  engine::Callback<Item> OnPlayerEatItem;
  engine::Callback<Item, TypeSpecialItem> OnPlayerEatSpecialItem;

  // Tuning, from the template.
  float jumpForce = 9.5f;                     // vertical speed of a jump, units/s
  float speed = 9.0f;                         // running speed is moveInput × speed
  engine::Ref<engine::GameObject> groundPos;  // the feet: centre of the ground test
  float checkRadius = 0.15f;                  // radius of the ground test, units
  engine::LayerMask whatIsGround;             // layers that count as ground
  float jumTime = 0.22f;                      // seconds a held jump keeps its speed

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, jumpForce);
    QB_FIELD(v, speed);
    QB_FIELD(v, groundPos);
    QB_FIELD(v, checkRadius);
    QB_FIELD(v, whatIsGround);
    QB_FIELD(v, jumTime);
  }

  bool IsDie() const { return isDie_; }
  bool CanMove() const { return canMove_; }
  void SetCanMove(bool value) { canMove_ = value; }
  TypeCharacter CurrentTypeCharacter() const { return currentTypeCharacter_; }
  void SetCurrentTypeCharacter(TypeCharacter value) { currentTypeCharacter_ = value; }
  bool IsFlipToLeft() const { return isFlipToLeft_; }
  void SetIsFlipToLeft(bool value) { isFlipToLeft_ = value; }

  // Read-only views of the running state (tests, the built-in autoplay).
  float moveInput() const { return moveInput_; }
  bool isGround() const { return isGround_; }
  bool isJumping() const { return isJumping_; }
  bool doubleJump() const { return doubleJump_; }
  float jumpTimeCounter() const { return jumpTimeCounter_; }
  engine::Rigidbody2D* rb() const { return rb_.Get(); }
  engine::Animator* anim() const { return anim_.Get(); }

  // Stops the character where it is; kinematic: it also hangs in the air.
  void PauseMove(bool isKinematic);
  // Always runs on to the right, whatever the direction before.
  void ResumeMove();
  // Immediate: the object goes at the end of the frame (falling out). Otherwise the dying
  // sequence: layer "PlayerDie", the dead pose, a fade after FADE_DELAY, then the object goes.
  // OnPlayerDead is called once per character either way.
  void PlayerDie(bool isImmedite);
  // A wall at the left edge (isLeft) sends the character right, one at the right edge left.
  void RebackFlip(bool isLeft);
  // A collectible or a spring was touched.
  void PlayerCollisionItem(Item item);
  void PlayerCollisionSpecialItem(Item item, TypeSpecialItem typeSpecialItem);
  // Every collider of the character to "PlayerDie".
  void ChangeLayerMask();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FindBodyAndAnimator();
  static bool HoldDown();
  static bool HoldUp();
  static bool HoldHeld();
  void SetVelocity(engine::Vector2 velocity);
  void SetKinematic(bool kinematic);
  void SetAnimBool(const char* name, bool value);
  void SetAnimTrigger(const char* name);
  void ClearJumpSounds();
  void OnFadeDone();

  bool isDie_ = false;
  bool removed_ = false;  // an immediate removal was asked for; the object is going
  engine::Ref<engine::Rigidbody2D> rb_;
  bool isGround_ = false;
  float jumpTimeCounter_ = 0;
  bool isJumping_ = false;
  bool doubleJump_ = false;
  engine::Ref<engine::Animator> anim_;
  bool canMove_ = false;
  TypeCharacter currentTypeCharacter_ = TypeCharacter::Idle;
  bool isFlipToLeft_ = false;
  float moveInput_ = MOVE_INPUT;
};

}  // namespace quillbox
