/*
 * The angles are kept in a field and written whole each frame, so nothing is read back from the
 * transform after Start.
 */
#include "effects/rotate.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace quillbox {

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
  angle.y += DEGREES_PER_SECOND * engine::Time::deltaTime();
  transform().SetEulerAngles(angle);
}

}  // namespace quillbox
