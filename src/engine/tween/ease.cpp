#include "engine/tween/ease.h"

#include <tweeny/easing.h>

namespace engine {

// The curves come from tweeny (Penner's closed forms); its tween objects are not used, since
// they count in whole milliseconds and know nothing of loops or of the objects they move.
float EaseValue(Ease ease, float t) {
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutBack:
      return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::InBack:
      return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutCirc:
      return E::circularOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuint:
      return E::quinticInOut.run(t, 0.0f, 1.0f);
    case Ease::OutBounce:
      return E::bounceOut.run(t, 0.0f, 1.0f);
  }
  return t;
}

}  // namespace engine
