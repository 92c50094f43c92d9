#pragma once
// The simple clip player: holds clips by name and plays one at a time, e.g. a volume fade on
// an audio object or an attention wobble on a button. Stepped by the AnimationSystem in
// FramePhase::Animation on scaled time.
//
//   auto* anim = obj->AddComponent<Animation>();
//   anim->playAutomatically = false;
//   anim->SetClip(fadeClip);                    // the default clip, under its own name
//   AnimationState* s = anim->GetState(fadeClip->name);
//   s->time = s->length(); s->speed = -1;       // play it backwards from its end
//   anim->Play();
//
// Play does not rewind: a state goes on from its time. A clip that does not loop stops at its
// end (or, backwards, at its start) and rewinds to 0; so does Stop. With playAutomatically the
// default clip plays whenever the component is enabled; disabling it stops it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_binding.h"
#include "engine/core/component.h"
#include "engine/platform/resources.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class AnimationState {
 public:
  std::string name;
  float time = 0;   // seconds, counted on across loops
  float speed = 1;  // below 0 plays backwards

  float length() const { return clip_->length; }
  bool loop() const { return clip_->loop; }
  const AnimationClip& clip() const { return *clip_; }
  bool playing() const { return playing_; }

 private:
  friend class Animation;
  std::shared_ptr<const AnimationClip> clip_;
  std::unique_ptr<ClipBinding> binding_;
  bool playing_ = false;
  bool eventsFromStart_ = true;
};

class Animation : public Component {
  QB_COMPONENT(Animation, Component)
 public:
  Asset<AnimationClip> clip;                // the default clip
  std::vector<Asset<AnimationClip>> clips;  // more clips, each under its own name
  bool playAutomatically = true;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, clip);
    QB_FIELD(v, clips);
    QB_FIELD(v, playAutomatically);
  }

  void SetClip(Asset<AnimationClip> defaultClip);
  void AddClip(std::shared_ptr<const AnimationClip> newClip, std::string name);
  AnimationState* GetState(std::string_view name);

  // The default clip, or the named one; the others stop. False when there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  void Stop();
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;

  // Called by the AnimationSystem.
  void Internal_Step(float dt);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // States for the clips in the fields that have none yet.
  void SyncStates();
  void StopState(AnimationState& s);

  std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace engine
