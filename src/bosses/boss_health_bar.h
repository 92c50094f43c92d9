#pragma once
// What a boss tells of its health. The bar itself belongs to the HUD, which the boss does not
// know: the run controller listens here and passes each announcement on to the HUD.

#include <cstdint>
#include <string>

#include "engine/core/event.h"

namespace quillbox {

struct BossHealthBar {
  // The fight begins: the bar shows, titled with the boss's name, full at `totalHealth`.
  static inline engine::Event<const std::string& /*nameBoss*/, std::int32_t /*totalHealth*/> OnShow;
  // A hit: the health left, which may be below zero.
  static inline engine::Event<std::int32_t> OnChange;
  // The boss has died: neither the boss bar nor the level bar shows.
  static inline engine::Event<> OnHide;
};

}  // namespace quillbox
