#include "autoplay/auto_player.h"

#include <algorithm>
#include <cmath>

#include "bosses/boss1_controller.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/trace.h"
#include "player/player_controller.h"
#include "popups/popup_base.h"

namespace quillbox {

using engine::LayerMask;
using engine::Physics2D;
using engine::Vector2;

namespace {
// Probes, in world units from the character's feet (x ahead in the running direction, y up).
constexpr float kFootProbeDrop = 0.02f;  // below the feet: standing on ground
constexpr float kFootProbeRadius = 0.18f;
constexpr float kObstacleProbeFrom = 0.3f;                     // deadly things are searched from here...
constexpr float kObstacleReach = 2.4f;                         // ...to here ahead,
constexpr float kObstacleProbeStep = 0.15f;                    // in steps of this,
constexpr float kObstacleProbeHeights[] = {0.2f, 0.6f, 1.0f};  // at these heights
constexpr float kObstacleProbeRadius = 0.12f;
constexpr float kStepProbeAhead = 0.9f;  // ground rising this far ahead is a step
constexpr float kStepProbeLowest = 0.3f;
constexpr float kStepProbeHighest = 3.3f;
constexpr float kStepProbeRise = 0.5f;
constexpr float kStepProbeRadius = 0.2f;
constexpr float kThreatProbeAhead = 0.8f;  // the space a jump would rise into
constexpr float kThreatProbeHeight = 2.4f;
constexpr float kThreatProbeRadius = 0.6f;
constexpr float kGapProbeAt = 1.1f;         // ground is looked for this far ahead,
constexpr float kGapProbeHeight = 0.4f;     // from this high,
constexpr float kGapProbeDepth = 2.0f;      // down to this far
constexpr float kLandingProbeAhead = 0.8f;  // in the air: anything to land on below
constexpr float kLandingProbeDepth = 8.0f;
constexpr float kProbeBoxPad = 1.0f;  // the box around the probes reaches this far past them
// When to jump, in world units of the same probes.
constexpr float kJumpObstacleAt = 1.5f;   // an obstacle this near is jumped
constexpr float kHighObstacleTop = 0.5f;  // one reaching higher needs a long jump,
constexpr float kHighStepTop = 1.0f;      // and so does a step higher than this
constexpr float kFallingSpeed = 0.5f;     // world units a second downwards: falling
// Jump presses and pauses, in frames.
constexpr int kShortJumpFrames = 10;
constexpr int kLongJumpFrames = 16;
constexpr int kJumpCooldownFrames = 6;  // on the ground between two jumps
constexpr int kReadPopupFrames = 45;    // a popup is read this long before it is closed
// The followed fall: steps of one frame at 60 a second, for at most 2 seconds, checked every
// other step; body probes in world units above the feet.
constexpr float kFallStepSeconds = 1.0f / 60.0f;
constexpr int kFallSteps = 120;
constexpr int kFallCheckEvery = 2;
constexpr float kBodyProbeLow = 0.35f;
constexpr float kBodyProbeHigh = 0.85f;
constexpr float kBodyProbeRadius = 0.27f;
constexpr float kLandingRadius = 0.12f;
constexpr float kFallLostBelow = -8.0f;  // world height: past this the fall is lost

// Probes from `from` to `to`, both ends included, `step` apart: counted, so that the rounding of
// the running sum cannot drop the last one.
int ProbeCount(float from, float to, float step) { return static_cast<int>(std::lround((to - from) / step)) + 1; }
}  // namespace

AutoPlayer::AheadView AutoPlayer::LookAhead(const PlayerController& player) const {
  AheadView s;
  const Vector2 feet = player.transform().position().xy();
  const float dir = player.IsFlipToLeft() ? -1.0f : 1.0f;
  const LayerMask ground = LayerMask::Named({"Ground"});
  const LayerMask deadly = LayerMask::Named({"Obstacle", "BossBullet", "Boss"});
  if (auto* rb = player.GetComponent<engine::Rigidbody2D>()) s.velocityY = rb->velocity().y;
  // Every probe but the rays lies in this box: the broad phase is asked once for all of them.
  const float nearX = feet.x + dir * (kObstacleProbeFrom - kProbeBoxPad);
  const float farX = feet.x + dir * (kObstacleReach + kProbeBoxPad);
  const engine::OverlapRegion ahead({std::min(nearX, farX), feet.y - kProbeBoxPad},
                                    {std::max(nearX, farX), feet.y + kStepProbeHighest + kProbeBoxPad},
                                    ground | deadly);
  s.grounded = ahead.Circle(feet + Vector2{0, -kFootProbeDrop}, kFootProbeRadius, ground);
  const int obstacleProbes = ProbeCount(kObstacleProbeFrom, kObstacleReach, kObstacleProbeStep);
  float d = kObstacleProbeFrom;
  for (int probe = 0; probe < obstacleProbes; ++probe, d += kObstacleProbeStep) {
    for (float h : kObstacleProbeHeights) {
      if (ahead.Circle(feet + Vector2{dir * d, h}, kObstacleProbeRadius, deadly)) {
        if (d < s.obstacleAhead) s.obstacleAhead = d;
        s.obstacleTop = std::max(s.obstacleTop, h);
      }
    }
    if (s.obstacleAhead < 1e9f) break;
  }
  // Ground rising ahead is a step to jump up, not a wall to stop at.
  const int stepProbes = ProbeCount(kStepProbeLowest, kStepProbeHighest, kStepProbeRise);
  float h = kStepProbeLowest;
  for (int probe = 0; probe < stepProbes; ++probe, h += kStepProbeRise)
    if (ahead.Circle(feet + Vector2{dir * kStepProbeAhead, h}, kStepProbeRadius, ground)) s.wallTop = h;
  s.threatAbove = ahead.Circle(feet + Vector2{dir * kThreatProbeAhead, kThreatProbeHeight}, kThreatProbeRadius, deadly);
  const auto floor =
      Physics2D::Raycast(feet + Vector2{dir * kGapProbeAt, kGapProbeHeight}, {0, -1}, kGapProbeDepth, ground);
  s.gapAhead = !floor;
  s.groundBelow = static_cast<bool>(
      Physics2D::Raycast(feet + Vector2{dir * kLandingProbeAhead, 0}, {0, -1}, kLandingProbeDepth, ground));
  return s;
}

bool AutoPlayer::LandsSafely(const PlayerController& player) const {
  const auto* rb = player.GetComponent<engine::Rigidbody2D>();
  if (!rb) return true;
  const LayerMask ground = LayerMask::Named({"Ground"});
  const LayerMask deadly = LayerMask::Named({"Obstacle", "BossBullet", "Boss"});
  const float g = Physics2D::gravity().y * rb->gravityScale();
  const float dt = kFallStepSeconds;
  Vector2 p = player.transform().position().xy();
  Vector2 v{player.moveInput() * player.speed, rb->velocity().y};
  for (int f = 0; f < kFallSteps; ++f) {
    v.y += g * dt;
    p += v * dt;
    if (f % kFallCheckEvery) continue;
    if (Physics2D::OverlapCircle(p + Vector2{0, kBodyProbeLow}, kBodyProbeRadius, deadly) ||
        Physics2D::OverlapCircle(p + Vector2{0, kBodyProbeHigh}, kBodyProbeRadius, deadly))
      return false;
    if (Physics2D::OverlapCircle(p, kLandingRadius, ground)) return true;
    if (p.y < kFallLostBelow) return false;
  }
  return false;
}

void AutoPlayer::Press(engine::World& world, int frames) {
  if (timing_ && (frames = timing_->Mean(frames)) == 0) return;
  Land(world, frames);
}

void AutoPlayer::Land(engine::World& world, int frames) {
  world.input().PressButton("Jump", kSource);
  jumpDown_ = true;
  holdJumpFrames_ = frames;
}

void AutoPlayer::Release(engine::World& world) {
  if (jumpDown_) world.input().ReleaseButton("Jump", kSource);
  jumpDown_ = false;
}

void AutoPlayer::SetHold(engine::World& world, bool down) {
  if (down == holdDown_) return;
  if (down)
    world.input().PressButton("Hold", kSource);
  else
    world.input().ReleaseButton("Hold", kSource);
  holdDown_ = down;
}

void AutoPlayer::Run(engine::World& world, engine::FramePhase, float dt) {
  // A popup (the how-to-play screen, a pause) stands in front of the run: read it, then press
  // its default button. A press that does not take (covered, say) is tried again as late.
  PopupBase* front = PopupBase::Front(world);
  if (popup_ != front) {
    popup_ = engine::Ref<PopupBase>(front);
    popupFrames_ = 0;
  }
  if (front) {
    if (timing_) timing_->Cancel();
    Release(world);
    SetHold(world, false);
    if (++popupFrames_ >= kReadPopupFrames) {
      PopupBase::PressFrontDefaultButton(world);
      popupFrames_ = 0;
    }
    return;
  }
  if (!player_ || player_->IsDie() || !player_->CanMove()) {
    player_.Reset();
    // The knights are looked for again only when the world's objects changed.
    if (knightsSeenAt_ != world.structureVersion()) {
      knights_.clear();
      for (PlayerController* p : world.FindObjectsOfType<PlayerController>()) knights_.emplace_back(p);
      knightsSeenAt_ = world.structureVersion();
    }
    for (const engine::Ref<PlayerController>& knight : knights_)
      if (PlayerController* p = knight.Get(); p && !p->IsDie() && p->CanMove()) player_ = knight;
    usedSecondJump_ = false;
    if (timing_) timing_->Cancel();
  }
  if (!player_) {
    Release(world);
    SetHold(world, false);
    return;
  }
  if (cooldown_ > 0) --cooldown_;
  if (timing_ && timing_->Waiting()) {  // a late press still to land: nothing new is meant meanwhile
    if (const int frames = timing_->Due()) Land(world, frames);
    return;
  }
  if (jumpDown_) {
    if (--holdJumpFrames_ <= 0) Release(world);
    return;
  }
  if (const Boss1Controller* boss = fight_.FightingBoss(world)) {
    const BossFightPlanner::Decision d = fight_.Decide(world, *player_, *boss, holdDown_, dt);
    SetHold(world, d.hold);
    if (d.jumpFrames > 0) Press(world, d.jumpFrames);
    return;
  }
  SetHold(world, false);
  const AheadView s = LookAhead(*player_);
  if (s.grounded) {
    usedSecondJump_ = false;
    if (cooldown_ > 0) return;
    const bool obstacle = s.obstacleAhead <= (timing_ ? timing_->JumpPoint(kJumpObstacleAt) : kJumpObstacleAt);
    if (obstacle || s.gapAhead || s.wallTop > 0) {
      const bool high = s.gapAhead || s.obstacleTop > kHighObstacleTop || s.wallTop > kHighStepTop;
      Press(world, high ? kLongJumpFrames : kShortJumpFrames);
      cooldown_ = kJumpCooldownFrames;
    }
    return;
  }
  // In the air: a second jump only when the fall, followed to its end, goes wrong.
  const bool falling = s.velocityY < -kFallingSpeed;
  if (!usedSecondJump_ && falling && !LandsSafely(*player_)) {
    Press(world, kLongJumpFrames);
    usedSecondJump_ = true;
  }
}

}  // namespace quillbox
