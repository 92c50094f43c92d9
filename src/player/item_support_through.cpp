/*
 * Alternates a random wait with a pass-through spell in one named coroutine, switching layer and
 * colour together at both ends of the spell. StopAuto can cut in at either wait, using that name.
 */
#include "player/item_support_through.h"

#include "data/data_manager.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/sprite_renderer.h"
#include "player/player_change_layer_mask.h"

namespace quillbox {

void ItemSupportThrough::Start() { StartCoroutine(AutoThrough(), ROUTINE_NAME); }

void ItemSupportThrough::StopAuto() {
  // The layer is left alone: PlayerDie has already moved the colliders to the dying layer. Without
  // the stop, the end of a spell would put the listed ones back to normal.
  StopCoroutine(ROUTINE_NAME);
  ShowEffect(false);
}

void ItemSupportThrough::ShowEffect(bool isOn) {
  // The renderer's colour multiplies the sprite's, so white shows it as drawn.
  const engine::Color color = isOn ? engine::Color::black() : engine::Color::white();
  for (engine::SpriteRenderer* renderer : gameObject().GetComponentsInChildren<engine::SpriteRenderer>())
    renderer->SetColor(color);
}

float ItemSupportThrough::GetTimeRandom() { return engine::Random::Range(TIME_RANDOM_MIN, TIME_RANDOM_MAX); }

engine::Routine ItemSupportThrough::AutoThrough() {
  // Waiting, through, waiting, ... for as long as the character lives.
  while (true) {
    co_await engine::WaitForSeconds{GetTimeRandom()};
    PlayerChangeLayerMask* mask = GetComponent<PlayerChangeLayerMask>();
    if (!mask) {
      engine::Debug::LogError("ItemSupportThrough needs a PlayerChangeLayerMask on " + gameObject().name());
      co_return;
    }
    mask->ChangeLayerPlayerThrough();
    ShowEffect(true);
    co_await engine::WaitForSeconds{DataManager::TIME_TO_THROUGH};
    // Looked up again: nothing may be kept across a wait.
    if (PlayerChangeLayerMask* again = GetComponent<PlayerChangeLayerMask>()) again->ChangeLayerPlayerNormal();
    ShowEffect(false);
  }
}

}  // namespace quillbox
