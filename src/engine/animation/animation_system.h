#pragma once
// Steps every Animator, then every Animation clip player, in FramePhase::Animation on scaled
// time. They join when they awake; those inactive or disabled are passed over, destroyed ones
// dropped.

#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"

namespace engine {

class Animator;
class Animation;

class AnimationSystem : public EngineSystem {
 public:
  void Add(Animator& animator);
  void Add(Animation& animation);
  void Run(World& world, FramePhase phase, float dt) override;

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> players_;
};

}  // namespace engine
