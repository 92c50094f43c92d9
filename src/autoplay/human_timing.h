#pragma once
// A person's thumb on the jump button, laid over the built-in player's choices: where a jump is
// judged moves from one jump to the next, a press lands a few frames after the moment the
// player meant it, is held a few frames more or less than meant, and now and then does not
// land at all. It draws from random numbers of its own, so the game's draws stay as they are.

#include <cstdint>
#include <random>
#include <span>
#include <string_view>

namespace quillbox {

struct HumanProfile {
  std::string_view name;
  float jumpPointSpread = 0;  // units: the distance at which a jump is judged moves by up to this
  int lateMin = 0;            // frames a press comes after the meant moment: from this...
  int lateMax = 0;            // ...to this, both included
  int holdOff = 0;            // frames a press is held longer or shorter than meant, at most
  float missShare = 0;        // share of presses that never land, 0..1

  // The profiles by name; "bot" (the built-in player's own timing) is not among them.
  static std::span<const HumanProfile> All();
  static const HumanProfile* Named(std::string_view name);
};

class HumanTiming {
 public:
  HumanTiming(const HumanProfile& profile, std::uint64_t seed);

  const HumanProfile& profile() const { return profile_; }

  // The distance ahead at which the next jump is judged, for a player who would judge it at
  // `meant`: drawn anew after every press.
  float JumpPoint(float meant) const { return meant + jumpPointOffset_; }
  // A press meant now, to be held `frames` frames. Returns the frames to hold it for when it
  // lands this very frame; otherwise 0, and a late press comes back through Due().
  int Mean(int frames);
  // Called once a frame: the frames to hold a late press that lands this frame, else 0.
  int Due();
  // A press meant earlier is still to come.
  bool Waiting() const { return lateLeft_ > 0; }
  // Drops a press still to come (the character it was meant for is gone).
  void Cancel() { lateLeft_ = 0; }

 private:
  float Unit();                   // in [0, 1]
  int Between(int min, int max);  // both included
  void DrawJumpPoint();

  HumanProfile profile_;
  std::mt19937_64 random_;
  float jumpPointOffset_ = 0;
  int lateLeft_ = 0;  // frames until the press still to come lands
  int lateHold_ = 0;  // and how long it is held then
};

}  // namespace quillbox
