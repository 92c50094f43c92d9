/*
 * Runs one endless routine, started with the component, that alternates bursts of stars with
 * random pauses. The rectangle is measured once before the first burst, so moving it later does
 * not shift where stars appear.
 */
#include "effects/random_effect_star.h"

#include "audio/sound_manager.h"
#include "effects/static_utils.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/world.h"

namespace quillbox {

void RandomEffectStar::Start() { StartCoroutine(Emit(), "Emit"); }

engine::Routine RandomEffectStar::Emit() {
  const engine::RectTransform* range = randomRange.Get();
  if (!range) {
    engine::Debug::LogError(gameObject().name() + ": RandomEffectStar has no randomRange");
    co_return;
  }
  const DataRangeRect r = StaticUtils::GetPosRectange(*range);
  while (true) {
    // The upper bound is exclusive: the defaults 1 and 4 give 1 to 3 stars.
    const int n = engine::Random::Range(numberStarMin, numberStarMax);
    for (int i = 0; i < n; ++i) {
      const float x = engine::Random::Range(r.minX, r.maxX);
      const float y = engine::Random::Range(r.minY, r.maxY);
      if (templateStarEffect) {
        // Under the rectangle, so the star is drawn with the interface it celebrates over
        // (world sprites would sit behind the popup's dimming).
        const engine::RectTransform* area = randomRange.Get();
        engine::GameObject* star = world().Instantiate(*templateStarEffect, area ? &area->transform() : nullptr);
        star->transform().SetPosition({x, y, 0});
        world().Destroy(star, STAR_LIFETIME);
      }
      SoundManager::PlaySoundFireWork();
      co_await engine::WaitForSeconds{STAR_INTERVAL};
    }
    co_await engine::WaitForSeconds{engine::Random::Range(minDelay, Delay)};
  }
}

}  // namespace quillbox
