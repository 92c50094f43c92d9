#include "gameplay/progress_bar_controller.h"

namespace quillbox {

void ProgressBarController::SetTotalNumber(std::int32_t number, bool isDes) {
  totalNumber = number;
  isDescending = isDes;
  currentNumber = isDes ? number : 0;
  SetFill(isDes ? 1.0f : 0.0f);
}

void ProgressBarController::SetProgress(std::int32_t number) {
  currentNumber = number;
  // Nothing to count against: an empty bar rather than a division by zero.
  SetFill(totalNumber > 0 ? static_cast<float>(number) / static_cast<float>(totalNumber) : 0.0f);
}

void ProgressBarController::SetTextTitle(const std::string& title) {
  if (text) text->SetText(title);
}

void ProgressBarController::SetFill(float value) {
  if (progressImage) progressImage->SetFillAmount(value);
}

}  // namespace quillbox
