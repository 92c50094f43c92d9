#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out. The back curves overshoot
// (below 0 or above 1); every curve starts at 0 and ends at 1.

namespace engine {

enum class Ease {
  Linear,  // the default
  OutBack,
  InBack,
  OutCirc,
  InOutQuint,
  OutBounce,
};

float EaseValue(Ease ease, float t);

}  // namespace engine
