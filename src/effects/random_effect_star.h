#pragma once
// The fireworks emitter: while its object is active, bursts of a few star effects at random
// points of an interface rectangle, each with a firework sound, then a random pause. The stars
// are made children of the rectangle, so a star template is an interface element.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template_asset.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/rect_transform.h"

namespace quillbox {

class RandomEffectStar : public engine::Component {
  QB_COMPONENT(RandomEffectStar, engine::Component)

 public:
  // Area in which bursts appear.
  engine::Ref<engine::RectTransform> randomRange;
  // One burst effect.
  engine::Prefab templateStarEffect;
  float minDelay = 2.0f;           // seconds, least pause between bursts
  float Delay = 4.0f;              // seconds, longest pause
  std::int32_t numberStarMin = 1;  // stars in a burst, inclusive
  std::int32_t numberStarMax = 4;  // exclusive

  // Seconds a burst effect lives.
  static constexpr float STAR_LIFETIME = 6.0f;
  // Seconds between the stars of one burst.
  static constexpr float STAR_INTERVAL = 0.1f;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, randomRange);
    QB_FIELD(v, templateStarEffect);
    QB_FIELD(v, minDelay);
    QB_FIELD(v, Delay);
    QB_FIELD(v, numberStarMin);
    QB_FIELD(v, numberStarMax);
  }

 protected:
  void Start() override;

 private:
  engine::Routine Emit();
};

}  // namespace quillbox
