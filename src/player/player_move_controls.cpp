/*
 * Move turns the object first and then steps it along the new heading, both scaled by the frame
 * time.
 */
#include "player/player_move_controls.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace quillbox {

void PlayerMoveControls::Move(float horizontal, float vertical) {
  const float dt = engine::Time::deltaTime();
  engine::Transform& t = transform();
  t.SetRotation(t.rotation() * engine::Quaternion::Euler(0, dt * horizontal * speedRotation, 0));
  t.SetPosition(t.position() + t.rotation() * engine::Vector3(0, 0, 1) * (dt * vertical * speedMove));
}

}  // namespace quillbox
