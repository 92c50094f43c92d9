/*
 * Holds one percentage within 0..100 and redraws the bar and both buttons from it; taps run
 * through StepBy, which reports the change, while SetPercent stays silent.
 */
#include "gameplay/volume_stepper.h"

#include <algorithm>

namespace quillbox {

namespace {
constexpr std::int32_t kFull = 100;
}  // namespace

void VolumeStepper::Awake() {
  // Listeners once, on the first showing: the popup is hidden and shown again, never remade.
  if (buttonDown) buttonDown->onClick.AddListener(engine::Bind(this, &VolumeStepper::StepDown));
  if (buttonUp) buttonUp->onClick.AddListener(engine::Bind(this, &VolumeStepper::StepUp));
  Show();
}

void VolumeStepper::SetPercent(std::int32_t percent) {
  percent_ = std::clamp<std::int32_t>(percent, 0, kFull);
  Show();
}

void VolumeStepper::StepBy(std::int32_t delta) {
  // At 95 a step of 10 lands on 100; a further step up leaves 100, so the return below keeps
  // onChanged quiet.
  const std::int32_t next = std::clamp<std::int32_t>(percent_ + delta, 0, kFull);
  if (next == percent_) return;
  percent_ = next;
  Show();
  onChanged(percent_);
}

void VolumeStepper::Show() {
  if (fill) fill->SetFillAmount(static_cast<float>(percent_) / kFull);
  if (buttonDown) buttonDown->SetInteractable(percent_ > 0);
  if (buttonUp) buttonUp->SetInteractable(percent_ < kFull);
}

}  // namespace quillbox
