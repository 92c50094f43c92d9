#pragma once
// A dog that roars now and then: its state machine gets the trigger "Roar" at random intervals,
// and the roar animation calls DogRoar, which barks in about four roars out of ten.

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class DogRandomRoar : public engine::Component {
  QB_COMPONENT(DogRandomRoar, engine::Component)

 public:
  static constexpr const char* TRIGGER_ROAR = "Roar";
  static constexpr const char* ROUTINE_NAME = "RandomRoar";
  static constexpr int BARK_CHANCE = 40;  // percent

  float timeMin = 3.0f;                    // shortest wait between two roars, seconds
  float timeMax = 7.0f;                    // longest wait between two roars, seconds
  engine::Ref<engine::Animator> animator;  // the dog's own, looked up at start

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, timeMin);
    QB_FIELD(v, timeMax);
  }

  // Animation event of the roar.
  void DogRoar();
  float GetTimeRandom() const;

 protected:
  void Start() override;

 private:
  engine::Routine RandomRoar();
};

}  // namespace quillbox
