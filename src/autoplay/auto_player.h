#pragma once
// A built-in player (--autoplay): it reads what lies ahead of the character through physics
// queries and presses Jump and Hold the way a good player would, through the same virtual
// buttons as a finger. A popup in front of the run is read for a moment, then its default
// button is pressed. A boss fight is played by BossFightPlanner. Given a human timing, its
// presses come as a person's would: late, held off, sometimes missed.

#include <cstdint>
#include <optional>
#include <vector>

#include "autoplay/boss_fight_planner.h"
#include "autoplay/human_timing.h"
#include "engine/base/math.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"

namespace quillbox {

class PlayerController;
class PopupBase;

class AutoPlayer : public engine::EngineSystem {
 public:
  AutoPlayer() = default;
  explicit AutoPlayer(HumanTiming timing) : timing_(timing) {}

  // Runs in PollInput: presses or releases this frame's buttons.
  void Run(engine::World& world, engine::FramePhase phase, float dt) override;

  // An input source of its own, so a finger or a script can still play along.
  static constexpr int kSource = 3000;

 private:
  // What the probes report about the path of the character.
  struct AheadView {
    bool grounded = false;
    float obstacleAhead = 1e9f;  // distance to the nearest deadly thing in the path
    float obstacleTop = -1e9f;   // how high it reaches
    float wallTop = 0;           // height of a step of ground just ahead (0: none)
    bool gapAhead = false;       // no ground under the next steps
    bool groundBelow = false;    // something to land on below while in the air
    bool threatAbove = false;    // something deadly overhead: do not jump into it
    float velocityY = 0;
  };
  AheadView LookAhead(const PlayerController& player) const;
  // Follows the knight's fall from where it is now: true when it lands on ground without
  // touching anything deadly on the way.
  bool LandsSafely(const PlayerController& player) const;
  void Press(engine::World& world, int frames);  // meant now; lands now or later, or not at all
  void Land(engine::World& world, int frames);
  void Release(engine::World& world);
  void SetHold(engine::World& world, bool down);

  engine::Ref<PlayerController> player_;
  // Every knight in the world as of its structure version knightsSeenAt_.
  std::vector<engine::Ref<PlayerController>> knights_;
  std::uint64_t knightsSeenAt_ = ~std::uint64_t{0};
  int holdJumpFrames_ = 0;
  bool jumpDown_ = false;
  bool usedSecondJump_ = false;
  int cooldown_ = 0;
  int popupFrames_ = 0;           // how long popup_ has been in front of the run
  engine::Ref<PopupBase> popup_;  // the popup in front, as last seen
  bool holdDown_ = false;
  BossFightPlanner fight_;
  std::optional<HumanTiming> timing_;  // none: the built-in player's own timing
};

}  // namespace quillbox
