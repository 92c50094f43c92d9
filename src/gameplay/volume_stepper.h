#pragma once
// A volume the player sets in steps: minus and plus buttons either side of a bar that fills with
// the percentage. Minus is dimmed at silence and plus at full volume. The owner sets the value it
// shows and hears of each tap through onChanged.

#include <cstdint>

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace quillbox {

class VolumeStepper : public engine::Component {
  QB_COMPONENT(VolumeStepper, engine::Component)

 public:
  engine::Ref<engine::Button> buttonDown;
  engine::Ref<engine::Button> buttonUp;
  engine::Ref<engine::Image> fill;  // filled horizontally, 0 to 1
  std::int32_t step = 10;           // percent a tap moves

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, buttonDown);
    QB_FIELD(v, buttonUp);
    QB_FIELD(v, fill);
    QB_FIELD(v, step);
  }

  // The new percentage after a tap that changed it.
  engine::Callback<std::int32_t> onChanged;

  std::int32_t percent() const { return percent_; }
  // Shows `percent` (held to 0..100) without telling onChanged.
  void SetPercent(std::int32_t percent);
  // What the buttons do.
  void StepDown() { StepBy(-step); }
  void StepUp() { StepBy(step); }

 protected:
  void Awake() override;

 private:
  void StepBy(std::int32_t delta);
  void Show();
  std::int32_t percent_ = 100;
};

}  // namespace quillbox
