/*
 * Derives camera zoom and background scale from screen height over width: at 1920 by 1080 that is
 * 0.5625, giving about 4.75 and 0.52.
 */
#include "gameplay/change_far_camera.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace quillbox {

void ChangeFarCamera::Awake() {
  const float aspect = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  if (engine::Camera* camera = engine::Camera::main()) camera->orthographicSize = aspect * kHalfVisibleWidth;
  if (background) background->transform().SetLocalScale(engine::Vector3::one() * (aspect * kBackgroundScalePerAspect));
}

}  // namespace quillbox
