#include "level_objects/auto_fit_wall.h"

#include <algorithm>
#include <cmath>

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

void AutoFitWall::LateUpdate() {
  if (!reachScreenTop) return;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // Whoever places the wall puts its middle on the screen's middle row; a screen taller than the
  // wall (a phone held upright) would leave it a pillar floating there. It grows up to the top
  // of the screen and down below the road instead, and never shrinks below its own height. The
  // screen's top is taken from where the wall was placed, not from the camera as it shakes.
  engine::Transform& t = transform();
  const engine::Vector3 p = t.position();
  if (!stretched_ || std::abs(p.y - stretchedY_) > 1e-3f) {  // placed anew, for the next fight
    placedY_ = p.y;
    stretched_ = false;
  }
  const float half = wallHeight * 0.5f;
  const float top = placedY_ + std::max(half, camera->orthographicSize);
  const float bottom = std::min(placedY_ - half, roadBottom);
  const float scaleY = (top - bottom) / wallHeight;
  const engine::Vector3 s = t.localScale();
  if (scaleY <= 1.0f + 1e-4f) {
    if (stretched_) {  // the screen turned back: the wall as placed
      t.SetLocalScale({s.x, 1.0f, s.z});
      t.SetPosition({p.x, placedY_, p.z});
      stretched_ = false;
    }
    return;
  }
  stretchedY_ = (top + bottom) * 0.5f;
  stretched_ = true;
  t.SetLocalScale({s.x, scaleY, s.z});
  t.SetPosition({p.x, stretchedY_, p.z});
}

void AutoFitWall::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.collider) return;
  if (PlayerController* player = PlayerOf(*collision.collider)) player->RebackFlip(isLeft);
}

}  // namespace quillbox
