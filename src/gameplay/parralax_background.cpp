#include "gameplay/parralax_background.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace quillbox {

void ParralaxBackground::Start() {
  if (engine::Camera* camera = engine::Camera::main()) target_ = engine::Ref<engine::GameObject>(&camera->gameObject());
  startPos = transform().position().x;
  if (auto* r = GetComponent<engine::Renderer>()) length = r->bounds().size.x;
}

void ParralaxBackground::FixedUpdate() {
  if (!target_) return;
  const float c = target_->transform().position().x;
  const engine::Vector3 p = transform().position();
  transform().SetPosition({startPos + c * parallaxEffect, p.y, p.z});
  const float travelled = c * (1 - parallaxEffect);
  if (travelled > startPos + length)
    startPos += length;
  else if (travelled < startPos - length)
    startPos -= length;
}

void ParralaxBackground::ShowPicture(const engine::Asset<engine::Sprite>& picture) {
  // The copies stand one length apart as authored: a map's picture of a layer is as wide as
  // the others of that layer.
  for (auto* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetSprite(picture);
}

}  // namespace quillbox
