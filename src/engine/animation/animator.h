#pragma once
// Plays an AnimatorController on its object: bool and trigger parameters drive transitions
// between states, each state plays its clip (sprites, transform, flags, colours, events) and
// tells its behaviours when it is entered and left. Stepped by the AnimationSystem in
// FramePhase::Animation on scaled time, while its object is active and it is enabled.
//
// One step: a pending Play switches state; otherwise the state's time moves on by
// dt × speed × the state's speed, the clip's pose is written and the events passed are
// called, then at most one transition fires: the left state's behaviours get OnStateExit,
// the new state starts at its beginning and its behaviours get OnStateEnter. The default
// state (or the one played before) is entered at the first step after the frame the
// animator was created in, so that its object's Start can still choose. A state plays on after its clip ends
// (normalized time past 1), holding its last pose unless the clip loops. An animator that is disabled or inactive keeps
// its state and parameters and goes on from there. A controller assigned from code takes over, from its default state,
// at the next call that changes the animator or at its next step.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip_binding.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/component.h"
#include "engine/platform/resources.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // 1 at the end of the first pass, 2 at the end of the second
  float length = 0;          // seconds of one pass
  bool loop = false;
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Component {
  QB_COMPONENT(Animator, Component)
 public:
  Asset<AnimatorController> controller;
  float speed = 1;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, controller);
    QB_FIELD(v, speed);
  }

  // Unknown names and wrong kinds are logged once each and otherwise ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Stays set until a transition uses it up or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Goes to the state at the next step: from its start, or on from where it is if it is the
  // state playing now. With a normalized time, from there in any case.
  void Play(std::string_view state);
  void Play(std::string_view state, float normalizedTime);
  bool HasState(std::string_view state) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  // The behaviours of every state of this animator that are of type T.
  template <class T>
  std::vector<T*> GetBehaviours() {
    std::vector<T*> out;
    Ready();
    for (auto& list : behaviours_)
      for (auto& b : list)
        if (b->IsA<T>()) out.push_back(static_cast<T*>(b.get()));
    return out;
  }

  // Called by the AnimationSystem.
  void Internal_Step(float dt);

 protected:
  void Awake() override;

 private:
  using Kind = AnimatorController::Parameter::Kind;
  // Builds the runtime for the controller assigned (again when it changed).
  void Ready();
  int Param(std::string_view name, Kind kind) const;
  void RequestPlay(std::string_view state, float normalizedTime, bool keepIfPlaying);
  const AnimatorController::Transition* NextTransition() const;
  bool Holds(const AnimatorController::Transition& t) const;
  void SwitchTo(int state, float normalizedTime);
  // Calls the state's behaviours; false if that destroyed this animator.
  bool Notify(int state, bool entering);
  ClipBinding* Binding(int state);
  AnimatorStateInfo Info(int state) const;
  void WarnOnce(const std::string& text) const;

  std::shared_ptr<const AnimatorController> built_;
  std::vector<bool> values_;                                                     // per parameter
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;  // per state
  std::vector<std::unique_ptr<ClipBinding>> bindings_;                           // per state, on first use
  int state_ = -1;
  double time_ = 0;       // seconds in the current state, counted on across passes
  bool entered_ = false;  // the current state's enter callbacks have run
  bool eventsFromStart_ = true;
  int pendingState_ = -1;
  float pendingTime_ = 0;
  int callbackDepth_ = 0;  // a rebuild waits until no behaviour is being called
  int awakeFrame_ = -1;
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
