#pragma once
// An Animator's state machine, loaded from JSON ("anim/knight" reads anim/knight.json):
//
//   { "parameters": [ {"name": "isRunning", "type": "bool", "default": false},
//                     {"name": "takeOf", "type": "trigger"} ],
//     "defaultState": "Idle",
//     "states": [
//       {"name": "Idle", "clip": "anim/clips/knight_idle",
//        "transitions": [ {"to": "Run", "conditions": [{"param": "isRunning", "value": true}]},
//                         {"to": "Jump", "conditions": [{"param": "takeOf"}]} ]},
//       {"name": "Jump", "clip": {"length": 0.3, "tracks": [...]}, "speed": 1.5,
//        "behaviours": [{"type": "AnimationSound", "soundId": 11}],
//        "transitions": [ {"to": "Idle", "exitTime": 1.0} ]} ],
//     "anyState": [ {"to": "Dead", "conditions": [{"param": "isDead"}]} ] }
//
// A clip is an asset name or written in place; a state without one lasts 1 second. A
// transition fires when all its conditions hold and, if it has an "exitTime", once the state
// has played that far (normalized: 1.0 is the end of the clip's first pass). A bool condition
// compares with "value" (true unless given); a trigger condition holds while the trigger is
// set and uses it up when the transition fires. Any-state transitions are tried first and never
// lead back into the current state unless "canTransitionToSelf" is true. "defaultState" is the
// first state unless given. Transitions are instant.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/state_behaviour_registry.h"
#include "engine/platform/resources.h"
#include "engine/serialization/json.h"

namespace engine {

class AnimatorController {
 public:
  struct Parameter {
    enum class Kind { Bool, Trigger };
    std::string name;
    Kind kind = Kind::Bool;
    bool defaultValue = false;
  };
  struct Condition {
    int parameter = 0;
    bool value = true;
  };
  struct Transition {
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;
    bool canTransitionToSelf = false;
  };
  // NOLINTNEXTLINE(bugprone-exception-escape): a Json member's nothrow default constructor
  struct Behaviour {
    const StateBehaviourRegistry::Entry* type = nullptr;
    Json fields;
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null
    float speed = 1;
    std::vector<Transition> transitions;
    std::vector<Behaviour> behaviours;

    float length() const { return clip ? clip->length : 1.0f; }
    bool loop() const { return clip && clip->loop; }
  };

  std::string name;
  std::vector<Parameter> parameters;
  std::vector<State> states;  // at least one
  std::vector<Transition> anyState;
  int defaultState = 0;

  int FindState(std::string_view stateName) const;      // -1 when there is none
  int FindParameter(std::string_view paramName) const;  // -1 when there is none

  // Throws FieldError naming the source and the field.
  static std::shared_ptr<AnimatorController> FromJson(const Json& json, const std::string& source);
};

template <>
struct AssetLoader<AnimatorController> {
  static std::shared_ptr<AnimatorController> Load(const std::string& name, const std::string& path);
};

}  // namespace engine
