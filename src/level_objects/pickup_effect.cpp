#include "level_objects/pickup_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/tween.h"

namespace quillbox {

void PickupEffect::OnEnable() {
  if (played_) return;
  played_ = true;
  engine::Transform& t = transform();
  // Outlive the eaten item, but stay in its level so a level removed mid-play takes it along.
  // One effect under another plays with it and goes with it.
  if (engine::Transform* owner = t.parent(); owner && !owner->gameObject().GetComponent<PickupEffect>())
    t.SetParent(owner->parent(), true);

  engine::Tween::Scale(&gameObject(), t.localScale() * growTo, seconds).SetEase(engine::Ease::OutCirc);
  if (rise != 0) engine::Tween::MoveY(&gameObject(), t.position().y + rise, seconds).SetEase(engine::Ease::OutCirc);
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
    const engine::Color from = sprite->color;
    engine::Color to = from;
    to.a = 0;
    engine::Tween::Value(from, to, seconds, engine::Bind(sprite, [sprite](engine::Color c) { sprite->SetColor(c); }))
        .LinkTo(&gameObject());
  }
  if (auto* label = GetComponent<engine::TextMesh>()) {
    const engine::Color from = label->color;
    engine::Color to = from;
    to.a = 0;
    // Readable for most of its flight, then gone quickly.
    engine::Tween::Value(from, to, seconds * 0.4f, engine::Bind(label, [label](engine::Color c) { label->color = c; }))
        .SetDelay(seconds * 0.6f)
        .LinkTo(&gameObject());
  }
  world().Destroy(&gameObject(), seconds);
}

}  // namespace quillbox
