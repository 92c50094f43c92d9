/*
 * A routine does the waiting, so there is no Update; at the end the whole object goes, not just
 * this component.
 */
#include "effects/stop_effect_after_time.h"

#include "engine/core/world.h"

namespace quillbox {

void StopEffectAfterTime::Start() { StartCoroutine(DieLater(), "DieLater"); }

engine::Routine StopEffectAfterTime::DieLater() {
  co_await engine::WaitForSeconds{timeToDie};
  world().Destroy(&gameObject());
}

}  // namespace quillbox
