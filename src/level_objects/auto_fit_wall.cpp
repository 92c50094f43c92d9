/*
 * Places a wall at a side edge of the screen once, at its start, and turns the player around on
 * contact. Without isAutoFit or a main camera the authored position stays, yet collisions still
 * count. Both steps read isLeft, so the edge and the turn agree.
 */
#include "level_objects/auto_fit_wall.h"

#include "engine/core/game_object.h"
#include "engine/physics/collision_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "level_objects/item_base.h"
#include "player/player_controller.h"

namespace quillbox {

void AutoFitWall::Start() {
  if (!isAutoFit) return;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vector3 own = transform().position();
  // Integer half height: an odd screen puts the wall on the pixel row below the middle.
  const int h = engine::Screen::height() / 2;
  // In pixels: on a screen 1080 wide, 0 for a left wall and 1080 for a right one.
  const float x = isLeft ? 0.0f : static_cast<float>(engine::Screen::width());
  const engine::Vector3 edge = camera->ScreenToWorldPoint({x, static_cast<float>(h), own.z});
  transform().SetPosition({edge.x, edge.y, own.z});
}

void AutoFitWall::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.collider) return;
  if (PlayerController* player = PlayerOf(*collision.collider)) player->RebackFlip(isLeft);
}

}  // namespace quillbox
