/*
 * Start hands the whole looping turn to a tween; no per-frame work is done here.
 */
#include "effects/rotation_component.h"

#include "engine/tween/tween.h"

namespace quillbox {

void RotationComponent::Start() { engine::Tween::RotateZ(&gameObject(), TURN_DEGREES, TURN_SECONDS).SetLoopRestart(); }

}  // namespace quillbox
