/*
 * Plays by holding and releasing the Jump button through the world's input. Each Run takes the
 * first case that applies: wait out the popup, do without a usable character, keep a jump held, or
 * look ahead and decide. On the ground the decision comes from Look's physics probes; in the air
 * it comes from LandsSafely, which simulates the rest of the fall. jumpDown_ records whether the
 * button is held, so that it is let go when a popup or the loss of the character interrupts a
 * jump.
 */
#include "gameplay/auto_player.h"

#include <algorithm>

#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/input_script.h"
#include "engine/platform/trace.h"
#include "engine/core/world.h"
#include "gameplay/popup_pause_game.h"
#include "player/player_controller.h"

namespace quillbox {

using engine::LayerMask;
using engine::Physics2D;
using engine::Vector2;

namespace {
// Look-ahead distances, in world units from the character's feet.
constexpr float kObstacleReach = 2.4f;
constexpr float kJumpObstacleAt = 1.5f;
constexpr float kGapProbeAt = 1.1f;
constexpr int kShortJumpFrames = 4;
constexpr int kLongJumpFrames = 16;
constexpr int kReadPopupFrames = 45;
}  // namespace

AutoPlayer::Sight AutoPlayer::Look(const PlayerController& player) const {
  Sight s;
  const Vector2 feet = player.transform().position().xy();
  const float dir = player.IsFlipToLeft() ? -1.0f : 1.0f;
  const LayerMask ground = LayerMask::Named({"Ground"});
  const LayerMask deadly = LayerMask::Named({"Obstacle", "BossBullet", "Boss"});
  if (auto* rb = player.GetComponent<engine::Rigidbody2D>()) s.velocityY = rb->velocity().y;
  s.grounded = Physics2D::OverlapCircle(feet + Vector2{0, -0.02f}, 0.18f, ground) != nullptr;
  // Columns are probed from near to far and the scan stops at the first one with a hit, so
  // obstacleTop describes the nearest obstacle only. A distance of 1e9 or more means none was
  // found.
  for (float d = 0.3f; d <= kObstacleReach; d += 0.15f) {
    for (float h : {0.2f, 0.6f, 1.0f}) {
      if (Physics2D::OverlapCircle(feet + Vector2{dir * d, h}, 0.12f, deadly)) {
        if (d < s.obstacleAhead) s.obstacleAhead = d;
        s.obstacleTop = std::max(s.obstacleTop, h);
      }
    }
    if (s.obstacleAhead < 1e9f) break;
  }
  // Ground rising ahead is a step to jump up, not a wall to stop at.
  for (float h = 0.3f; h <= 3.3f; h += 0.5f)
    if (Physics2D::OverlapCircle(feet + Vector2{dir * 0.9f, h}, 0.2f, ground)) s.wallTop = h;
  s.threatAbove = Physics2D::OverlapCircle(feet + Vector2{dir * 0.8f, 2.4f}, 0.6f, deadly) != nullptr;
  // The ray starts 0.4 above the feet and is 2.0 long, so ground down to 1.6 below the feet still
  // counts as floor.
  const auto floor = Physics2D::Raycast(feet + Vector2{dir * kGapProbeAt, 0.4f}, {0, -1}, 2.0f, ground);
  s.gapAhead = !floor;
  s.groundBelow = static_cast<bool>(Physics2D::Raycast(feet + Vector2{dir * 0.8f, 0}, {0, -1}, 8.0f, ground));
  return s;
}

// Steps the fall at 60 steps a second for at most two seconds, testing every other step.
// Horizontal speed is taken as constant.
bool AutoPlayer::LandsSafely(const PlayerController& player) const {
  const auto* rb = player.GetComponent<engine::Rigidbody2D>();
  if (!rb) return true;
  const LayerMask ground = LayerMask::Named({"Ground"});
  const LayerMask deadly = LayerMask::Named({"Obstacle", "BossBullet", "Boss"});
  const float g = Physics2D::gravity().y * rb->gravityScale();
  const float dt = 1.0f / 60.0f;
  Vector2 p = player.transform().position().xy();
  Vector2 v{player.moveInput() * player.speed, rb->velocity().y};
  for (int f = 0; f < 120; ++f) {
    v.y += g * dt;
    p += v * dt;
    if (f % 2) continue;
    // Tested before the ground, so that landing on an obstacle counts as a bad landing.
    if (Physics2D::OverlapCircle(p + Vector2{0, 0.35f}, 0.27f, deadly) ||
        Physics2D::OverlapCircle(p + Vector2{0, 0.85f}, 0.27f, deadly))
      return false;
    if (Physics2D::OverlapCircle(p, 0.12f, ground)) return true;
    if (p.y < -8) return false;
  }
  // No ground met within the simulated time counts as a bad landing too.
  return false;
}

void AutoPlayer::Press(engine::World& world, int frames) {
  world.input().PressButton("Jump", kSource);
  jumpDown_ = true;
  holdJumpFrames_ = frames;
}

void AutoPlayer::Release(engine::World& world) {
  if (jumpDown_) world.input().ReleaseButton("Jump", kSource);
  jumpDown_ = false;
}

void AutoPlayer::Run(engine::World& world, engine::FramePhase, float) {
  // The how-to-play screen (or a pause) stands in front of the run: read it, then press play.
  if (!popup_) popup_ = engine::Ref<PopupPauseGame>(world.FindObjectOfType<PopupPauseGame>(true));
  if (popup_ && popup_->gameObject().activeInHierarchy()) {
    Release(world);
    // The count starts again after a click, so a popup that stays open is clicked again 45 frames
    // later.
    if (++popupFrames_ >= kReadPopupFrames && engine::ScriptedInput::ClickHandler()) {
      engine::ScriptedInput::ClickHandler()(world, "Canvas/PopupPauseGame/panel/button_play");
      popupFrames_ = 0;
    }
    return;
  }
  popupFrames_ = 0;
  if (!player_ || player_->IsDie() || !player_->CanMove()) {
    player_.Reset();
    // The loop does not stop at a match: with several usable characters the last one is kept.
    for (PlayerController* p : world.FindObjectsOfType<PlayerController>())
      if (!p->IsDie() && p->CanMove()) player_ = engine::Ref<PlayerController>(p);
    usedSecondJump_ = false;
  }
  if (!player_) {
    Release(world);
    return;
  }
  if (cooldown_ > 0) --cooldown_;
  // No new decision is made while the button is held; a hold of 10 ends on the tenth Run after the
  // press.
  if (jumpDown_) {
    if (--holdJumpFrames_ <= 0) Release(world);
    return;
  }
  const Sight s = Look(*player_);
  if (s.grounded) {
    usedSecondJump_ = false;
    if (cooldown_ > 0) return;
    const bool obstacle = s.obstacleAhead <= kJumpObstacleAt;
    if (obstacle || s.gapAhead || s.wallTop > 0) {
      // With no gap or obstacle, a step last hit at 0.8 gets a hold of 10 frames, one at 1.3 gets
      // 16.
      const bool high = s.gapAhead || s.obstacleTop > 0.5f || s.wallTop > 1.0f;
      Press(world, high ? kLongJumpFrames : kShortJumpFrames + 6);
      cooldown_ = 6;
    }
    return;
  }
  // In the air: a second jump only when the fall, followed to its end, goes wrong.
  const bool falling = s.velocityY < -0.5f;
  if (!usedSecondJump_ && falling && !LandsSafely(*player_)) {
    Press(world, kLongJumpFrames);
    usedSecondJump_ = true;
  }
}

}  // namespace quillbox
