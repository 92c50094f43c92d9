/*
 * LateUpdate compares the text with the last one seen and starts a tween when they differ; the
 * tween's completion clears popping_, which allows the next swell.
 */
#include "effects/pop_on_change.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace quillbox {

void PopOnChange::Start() {
  // Recorded so that the initial text does not count as a change.
  if (const auto* text = GetComponent<engine::Text>()) shown_ = text->text;
}

void PopOnChange::LateUpdate() {
  const auto* text = GetComponent<engine::Text>();
  if (!text || text->text == shown_) return;
  // Stored even during a swell, so a change made then is absorbed and not replayed afterwards.
  shown_ = text->text;
  // A count that ticks every frame swells once, not on every tick.
  if (popping_) return;
  popping_ = true;
  transform().SetLocalScale(engine::Vector3::one());
  engine::Tween::Scale(&gameObject(), {peak, peak, 1}, seconds)
      .SetEase(engine::Ease::OutCirc)
      .SetLoopPingPong(1)
      .OnComplete(engine::Bind(this, [this] {
        popping_ = false;
        transform().SetLocalScale(engine::Vector3::one());
      }));
}

}  // namespace quillbox
