#pragma once
// Marks a state of the boss's state machine: entering it calls OnStateEnterCallback, leaving it
// reports the state's value through OnStateExitCallback. The boss listens to the exits to end
// its intro and to schedule its next attack; which states carry one is animation content.

#include "bosses/type_animator_boss.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/callback.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class Boss1StateMachineAnimation : public engine::StateMachineBehaviour {
  QB_STATE_BEHAVIOUR(Boss1StateMachineAnimation, engine::StateMachineBehaviour)

 public:
  TypeAnimatorBoss typeAnimatorBoss = TypeAnimatorBoss::FireLeft;
  engine::Callback<> OnStateEnterCallback;  // nothing in the game sets it
  engine::Callback<TypeAnimatorBoss> OnStateExitCallback;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, typeAnimatorBoss);
  }

  void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&) override { OnStateEnterCallback(); }
  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&) override {
    OnStateExitCallback(typeAnimatorBoss);
  }
};

}  // namespace quillbox
