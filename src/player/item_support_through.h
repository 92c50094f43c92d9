#pragma once
// The pass-through special item on a character: now and then, at random, the character passes
// through obstacles for a few seconds and shows as a black silhouette meanwhile. Added to each
// new character by the run controller; the cycle starts afresh with every life.

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace quillbox {

class ItemSupportThrough : public engine::Component {
  QB_COMPONENT(ItemSupportThrough, engine::Component)

 public:
  static constexpr float TIME_RANDOM_MIN = 5.0f;   // seconds
  static constexpr float TIME_RANDOM_MAX = 12.0f;  // seconds
  static constexpr const char* ROUTINE_NAME = "AutoThrough";

  // Ends the cycle for good (the character is dying) and shows it in its own colours again.
  void StopAuto();
  // Black silhouette (on) or normal colours (off) for every active sprite renderer.
  void ShowEffect(bool isOn);
  static float GetTimeRandom();

 protected:
  void Start() override;

 private:
  engine::Routine AutoThrough();
};

}  // namespace quillbox
