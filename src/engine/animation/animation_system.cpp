/*
 * Steps the animators and then the clip players through one shared template. The lists hold Refs,
 * so an entry destroyed during the pass reads as null and is erased at its end.
 */
#include "engine/animation/animation_system.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"

namespace engine {

namespace {
template <class T>
void StepAll(std::vector<Ref<T>>& list, float dt) {
  // Those that join during the pass wait for the next one.
  const size_t count = list.size();
  // Indexed, not iterated: a step may append and reallocate the list.
  for (size_t i = 0; i < count; ++i) {
    T* item = list[i].Get();
    if (item && item->isActiveAndEnabled()) item->Internal_Step(dt);
  }
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
}  // namespace

void AnimationSystem::Add(Animator& animator) { animators_.emplace_back(&animator); }
void AnimationSystem::Add(Animation& animation) { players_.emplace_back(&animation); }

void AnimationSystem::Run(World&, FramePhase, float dt) {
  StepAll(animators_, dt);
  StepAll(players_, dt);
}

}  // namespace engine
