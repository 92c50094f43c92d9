#pragma once
// Per-state behaviour objects of an Animator. A controller's state lists behaviours by
// registered type name with their fields; each Animator makes its own instances:
//
//   class Boss1StateMachineAnimation : public engine::StateMachineBehaviour {
//     QB_STATE_BEHAVIOUR(Boss1StateMachineAnimation, engine::StateMachineBehaviour)
//    public:
//     TypeAnimatorBoss typeAnimatorBoss{};
//     template <class V> void Fields(V& v) { QB_FIELD(v, typeAnimatorBoss); }
//     void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&) override { ... }
//   };
//   StateBehaviourRegistry::Register<Boss1StateMachineAnimation>();
//
// Callbacks come from the animation step, after the state is left or entered.

#include "engine/core/component_type.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
 public:
  static const ComponentType* StaticType() {
    static const ComponentType type{"StateMachineBehaviour", nullptr};
    return &type;
  }
  virtual const ComponentType* Type() const { return StaticType(); }
  template <class T>
  bool IsA() const {
    return Type()->IsA(T::StaticType());
  }

  StateMachineBehaviour() = default;
  StateMachineBehaviour(const StateMachineBehaviour&) = delete;
  StateMachineBehaviour& operator=(const StateMachineBehaviour&) = delete;
  virtual ~StateMachineBehaviour() = default;

  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

}  // namespace engine

// The type identity of a behaviour class, first in its body (the same light identity as components).
#define QB_STATE_BEHAVIOUR(Class, Base) QB_COMPONENT(Class, Base)
