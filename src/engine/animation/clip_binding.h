#pragma once
// A clip bound to one object: each track's target (a child by path, a component by type) is
// found once, then the clip can be sampled and its events fired. Animator and Animation both
// play their clips through this. Targets that are missing are reported once and skipped.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

class ClipBinding {
 public:
  ClipBinding(std::shared_ptr<const AnimationClip> clip, GameObject& root);

  const AnimationClip& clip() const { return *clip_; }

  // Moves the playhead (seconds counted on across loops; backwards when `to` < `from`): writes
  // the pose at `to`, then calls the events passed on the way, once per pass through their
  // time (`from` itself counts when includeFrom). Stops early and returns false once `owner`
  // or the root object is gone.
  bool Play(double from, double to, bool includeFrom, const Lifetime& owner);
  void Sample(double playhead);
  // Step tracks write again at the next sample, even if their key has not changed (another
  // clip may have written the same property meanwhile).
  void Restart();

 private:
  struct Target {
    const AnimationClip::Track* track;
    Ref<GameObject> object;
    Ref<Component> component;  // null for the object's own properties
    size_t lastKey = static_cast<size_t>(-1);
  };
  bool FireEvents(double from, double to, bool includeFrom, const Lifetime& owner);
  bool FireStretch(float lo, float hi, bool loIncluded, bool hiIncluded, bool backwards, const Lifetime& owner);

  std::shared_ptr<const AnimationClip> clip_;
  Ref<GameObject> root_;
  std::vector<Target> targets_;
  std::vector<std::string> unanswered_;  // events already reported as having no receiver
};

}  // namespace engine
