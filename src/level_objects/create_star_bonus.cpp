#include "level_objects/create_star_bonus.h"

#include "audio/event_sounds.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "level_objects/item_check_collider.h"

namespace quillbox {

float CreateStarBonus::EffectDuration(std::int32_t numberStar) {
  if (numberStar <= 0) numberStar = 1;  // an empty show lasts as long as one star's
  // One addition per statement, so every step rounds to a 32-bit float as the callers expect.
  float t = static_cast<float>(numberStar - 1) * TIME_DELAY_TO_SHOW;
  t += TIME_TO_SHOW;
  t += TIME_DELAY_FLY_TO_PLAYER;
  t += TIME_FLY_TO_PLAYER;
  t += TIME_DELAY_TO_SHOW;
  return t;
}

float CreateStarBonus::ShowEffect(std::int32_t numberStar, engine::Transform& start, engine::Transform& finish,
                                  engine::Callback<engine::GameObject*> OnStarFinish) {
  OnStarFinishMove = std::move(OnStarFinish);
  if (numberStar <= 0) return EffectDuration(0);

  const engine::Prefab prefab = dataObjectItem ? dataObjectItem->GetObject(type) : engine::Prefab{};
  if (!prefab) {
    // A cosmetic show: what it pays is paid by the caller, so a missing template only costs the stars.
    engine::Debug::LogError("CreateStarBonus: no template for '" + std::string(ToName(type)) + "' in " +
                            (dataObjectItem ? dataObjectItem.name() : std::string("(no template table)")));
    return EffectDuration(numberStar);
  }
  const engine::Vector3 from = start.position();
  for (std::int32_t i = 0; i < numberStar; ++i) {
    engine::GameObject* copy = engine::Instantiate(*prefab, isSetLayer ? nullptr : &transform());
    if (isSetLayer) {
      if (auto* sprite = copy->GetComponentInChildren<engine::SpriteRenderer>()) {
        sprite->SetSortingLayerName(newLayer);
        sprite->sortingOrder = orderLayer;
      }
    }
    if (noUseCollider) {
      NoUseCollider(*copy);
    } else if (auto* item = copy->GetComponentInChildren<ItemCheckCollider>(true)) {
      item->SetIsAllowShowEffect(false);
    }
    copy->transform().SetPosition(from);
    copy->transform().SetLocalScale({scaleItem, scaleItem, scaleItem});
    MoveStar(*copy, finish, static_cast<float>(i) * TIME_DELAY_TO_SHOW);
  }
  return EffectDuration(numberStar);
}

void CreateStarBonus::MoveStar(engine::GameObject& obj, engine::Transform& pos, float delay) {
  const engine::Vector3 p = obj.transform().position();
  const engine::Vector2 scatter = engine::Random::insideUnitCircle() * RANGER_RANDOM;
  const engine::Ref<engine::GameObject> star(&obj);
  const engine::Ref<engine::GameObject> finish(&pos.gameObject());

  auto arrive = engine::Bind(this, [this, star] {
    if (star) EventSounds::PlayPickUp(PickUpKind::Energy);
    if (star && OnStarFinishMove) OnStarFinishMove(star.Get());
  });
  auto flyOff = engine::Bind(this, [star, finish, arrive] {
    if (!star) return;
    // A finish gone meanwhile (a character that died): the star lands where it is, so the
    // caller still hears of it and cleans it up.
    const engine::Vector3 to = finish ? finish->transform().position() : star->transform().position();
    engine::Tween::Move(star.Get(), to, TIME_FLY_TO_PLAYER).SetDelay(TIME_DELAY_FLY_TO_PLAYER).OnComplete(arrive);
  });
  engine::Tween::Move(&obj, {p.x + scatter.x, p.y + scatter.y, p.z}, TIME_TO_SHOW)
      .SetEase(engine::Ease::OutBack)
      .SetDelay(delay)
      .OnComplete(flyOff);
}

void CreateStarBonus::NoUseCollider(engine::GameObject& star) {
  for (engine::Collider2D* c : star.GetComponentsInChildren<engine::Collider2D>(true)) c->SetEnabled(false);
}

}  // namespace quillbox
