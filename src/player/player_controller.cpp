#include "player/player_controller.h"

#include <SDL_keycode.h>

#include "effects/static_utils.h"
#include "effects/vibration.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_2d.h"
#include "engine/platform/trace.h"
#include "engine/render/sprite_renderer.h"
#include "player/item_support_through.h"
#include "player/player_change_layer_mask.h"
#include "player/player_sound_jump.h"

namespace quillbox {

using engine::Input;
using engine::Vector2;

namespace {
constexpr engine::KeyCode kKeyHold = SDLK_a;
}  // namespace

void PlayerController::Awake() {
  moveInput_ = MOVE_INPUT;
  // Already here so that the run controller may pause the character in the frame it creates it.
  FindBodyAndAnimator();
}

void PlayerController::Start() { FindBodyAndAnimator(); }

void PlayerController::FindBodyAndAnimator() {
  rb_ = GetComponent<engine::Rigidbody2D>();
  anim_ = GetComponent<engine::Animator>();
}

bool PlayerController::HoldDown() { return Input::GetKeyDown(kKeyHold) || Input::GetButtonDown(BUTTON_CONTROL_HOLD); }
bool PlayerController::HoldUp() { return Input::GetKeyUp(kKeyHold) || Input::GetButtonUp(BUTTON_CONTROL_HOLD); }
bool PlayerController::HoldHeld() { return Input::GetKey(kKeyHold) || Input::GetButton(BUTTON_CONTROL_HOLD); }

void PlayerController::Update() {
  if (!canMove_) return;

  if (transform().position().y < FALL_OUT_HEIGHT) PlayerDie(true);  // gone at the end of the frame

  if (isDie_) {
    SetAnimTrigger(ANIMATION_PLAYER_IS_DEAD);
    return;
  }

  // Hold: frozen in place from the press to the release; nothing else happens meanwhile.
  if (HoldDown()) {
    SetVelocity({0, 0});
    SetKinematic(true);
  }
  if (HoldUp()) SetKinematic(false);
  if (HoldHeld()) {
    if (isGround_) SetAnimBool(ANIMATION_PLAYER_ISRUNNING, false);
    return;
  }

  const Vector2 feet = groundPos ? Vector2(groundPos->transform().position()) : Vector2(transform().position());
  isGround_ = engine::Physics2D::OverlapCircle(feet, checkRadius, whatIsGround) != nullptr;

  const bool jumpDown = Input::GetButtonDown(BUTTON_CONTROL_JUMP);
  if (isGround_ && jumpDown) {
    if (auto* sound = GetComponent<PlayerSoundJump>()) sound->PlayJump1();
    SetAnimTrigger(ANIMATION_PLAYER_IS_TAKE_OF);
    engine::Trace::Emit("jump", {{"kind", "ground"}});
    Vibrate(VibrationCause::Jump);
    isJumping_ = true;
    jumpTimeCounter_ = jumTime;
    SetVelocity({0, jumpForce});
  }

  if (isGround_) {
    doubleJump_ = false;
    SetAnimBool(ANIMATION_PLAYER_IS_JUMP, false);
  } else {
    SetAnimBool(ANIMATION_PLAYER_IS_JUMP, true);
    currentTypeCharacter_ = TypeCharacter::Jump;
  }

  // A held jump keeps its speed for jumTime seconds; releasing early lets gravity take over.
  if (Input::GetButton(BUTTON_CONTROL_JUMP) && isJumping_) {
    if (jumpTimeCounter_ > 0) {
      SetVelocity({0, jumpForce});
      jumpTimeCounter_ -= engine::Time::deltaTime();
    } else {
      isJumping_ = false;
    }
  }

  if (Input::GetButtonUp(BUTTON_CONTROL_JUMP)) {
    isJumping_ = false;
    ClearJumpSounds();
  }

  // One more jump between two ground contacts, with the full boost again.
  if (!isGround_ && !doubleJump_ && jumpDown) {
    if (auto* sound = GetComponent<PlayerSoundJump>()) sound->PlayJump2();
    if (anim_ && anim_->HasState(ANIMATION_PLAYER_DOUBLE_JUMP)) anim_->Play(ANIMATION_PLAYER_DOUBLE_JUMP);
    engine::Trace::Emit("jump", {{"kind", "air"}});
    Vibrate(VibrationCause::Jump);
    isJumping_ = true;
    doubleJump_ = true;
    jumpTimeCounter_ = jumTime;
    SetVelocity({0, jumpForce});
  }

  if (canMove_ && rb_) SetVelocity({moveInput_ * speed, rb_->velocity().y});

  if (moveInput_ != 0) {
    currentTypeCharacter_ = TypeCharacter::Run;
    SetAnimBool(ANIMATION_PLAYER_ISRUNNING, true);
  } else {
    SetAnimBool(ANIMATION_PLAYER_ISRUNNING, false);
  }

  if (moveInput_ < 0) {
    isFlipToLeft_ = true;
    transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
  } else if (moveInput_ > 0) {
    isFlipToLeft_ = false;
    transform().SetRotation(engine::Quaternion::Euler(0, 0, 0));
  }
}

void PlayerController::PauseMove(bool isKinematic) {
  canMove_ = false;
  SetVelocity({0, 0});
  if (isKinematic) SetKinematic(true);
  SetAnimBool(ANIMATION_PLAYER_ISRUNNING, false);
}

void PlayerController::ResumeMove() {
  moveInput_ = MOVE_INPUT;
  canMove_ = true;
  SetKinematic(false);
}

void PlayerController::PlayerDie(bool isImmedite) {
  if (isDie_ || removed_) return;

  if (isImmedite) {
    removed_ = true;
    world().Destroy(&gameObject());
  } else {
    isDie_ = true;
    ChangeLayerMask();
    currentTypeCharacter_ = TypeCharacter::Dead;
    // A dead character drops where it was hit, even out of a Hold, instead of sliding on.
    SetKinematic(false);
    if (rb_) SetVelocity({0, rb_->velocity().y});

    auto renderers = StaticUtils::Refs(gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true));
    if (auto* through = GetComponent<ItemSupportThrough>()) through->StopAuto();
    StartCoroutine(
        StaticUtils::FadeOut(std::move(renderers), FADE_DELAY, engine::Bind(this, &PlayerController::OnFadeDone)));

    // Only the character's own state machine plays the death; any other would fight it.
    for (engine::Animator* other : gameObject().GetComponentsInChildren<engine::Animator>(true))
      if (other != anim_.Get()) world().Destroy(other);
  }

  OnPlayerDead();
}

void PlayerController::OnFadeDone() { world().Destroy(&gameObject()); }

void PlayerController::RebackFlip(bool isLeft) {
  if (currentTypeCharacter_ != TypeCharacter::Run && currentTypeCharacter_ != TypeCharacter::Jump) return;
  moveInput_ = isLeft ? MOVE_INPUT : -MOVE_INPUT;
  // An airborne character bounces off the wall. While it moves, the update reports Run even in
  // the air, so this only happens when the state was set to Jump from outside.
  if (currentTypeCharacter_ == TypeCharacter::Jump) SetVelocity({moveInput_ * speed, jumpForce * WALL_BOUNCE_FACTOR});
}

void PlayerController::PlayerCollisionItem(Item item) {
  // The run speed comes back with the next update; jump state and second jump stay as they are.
  if (item.type == TypeItem::Spring)
    SetVelocity({0, jumpForce * SPRING_FACTOR});
  else
    Vibrate(VibrationCause::PickUp);
  OnPlayerEatItem(item);
}

void PlayerController::PlayerCollisionSpecialItem(Item item, TypeSpecialItem typeSpecialItem) {
  Vibrate(VibrationCause::PickUp);
  OnPlayerEatSpecialItem(item, typeSpecialItem);
}

void PlayerController::ChangeLayerMask() {
  if (auto* mask = GetComponent<PlayerChangeLayerMask>()) mask->ChangeLayerPlayerDie();
}

void PlayerController::SetVelocity(Vector2 velocity) {
  if (auto* body = rb_.Get()) body->SetVelocity(velocity);
}

void PlayerController::SetKinematic(bool kinematic) {
  if (auto* body = rb_.Get()) body->SetIsKinematic(kinematic);
}

void PlayerController::SetAnimBool(const char* name, bool value) {
  if (auto* a = anim_.Get()) a->SetBool(name, value);
}

void PlayerController::SetAnimTrigger(const char* name) {
  if (auto* a = anim_.Get()) a->SetTrigger(name);
}

void PlayerController::ClearJumpSounds() {
  if (auto* sound = GetComponent<PlayerSoundJump>()) sound->ResetJump();
}

}  // namespace quillbox
