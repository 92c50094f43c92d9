#pragma once
// Shows an energy amount and counts up (or down) to every new value over one second. In the game
// scene it follows the run's energy; set to show the saved total (isShowValueLoad) it serves the
// start scene's menus.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace quillbox {

class EnergyUIComponent : public engine::Component {
  QB_COMPONENT(EnergyUIComponent, engine::Component)

 public:
  static constexpr float COUNT_SECONDS = 1.0f;

  // Authored.
  engine::Ref<engine::Text> text;
  bool isShowValueLoad = false;  // true: the saved total; false: the run's energy

  // The value last asked for (where the next count starts).
  std::int32_t currentNumber = 0;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, text);
    QB_FIELD(v, isShowValueLoad);
  }

  // Counts the text from the value last asked for to `number` over COUNT_SECONDS; a new value
  // mid-count starts from the last target, not from what is shown.
  void OnEnergyValueChange(std::int32_t number);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  std::int32_t ShownValue() const;
  void ShowNumber(std::int32_t number);
  engine::Subscription subscription_;
  engine::TweenHandle count_;
  bool started_ = false;
};

}  // namespace quillbox
