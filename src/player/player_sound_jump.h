#pragma once
// Guards the jump sounds: the first jump and the second jump each play at most once between two
// releases of the jump button, however long it is held.

#include "engine/core/component.h"

namespace quillbox {

class PlayerSoundJump : public engine::Component {
  QB_COMPONENT(PlayerSoundJump, engine::Component)

 public:
  bool isPlayJump1 = false;  // the first-jump sound has played in this press cycle
  bool isPlayJump2 = false;  // the second-jump sound has played in this press cycle

  void PlayJump1();
  void PlayJump2();
  void ResetJump() {
    isPlayJump1 = false;
    isPlayJump2 = false;
  }
  // Footsteps stay silent; kept so that run clips may name them as events.
  void PlaySoundRun() {}
  void PlaySoundRun2() {}
};

}  // namespace quillbox
