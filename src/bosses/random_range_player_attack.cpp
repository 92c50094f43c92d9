#include "bosses/random_range_player_attack.h"

#include <algorithm>

#include "effects/static_utils.h"
#include "engine/base/random.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"

namespace quillbox {

namespace {
// Uniform in [a, b] whichever is larger; clamped, as min + (max - min) × 1 may round a hair past max.
float Within(float a, float b) {
  const auto [lo, hi] = std::minmax(a, b);
  return std::clamp(engine::Random::Range(lo, hi), lo, hi);
}
}  // namespace

engine::GameObject* RandomRangePlayerAttack::ShowAttackHold() {
  if (!randomRange || !templateEffectHold) return nullptr;
  const DataRangeRect r = StaticUtils::GetPosRectange(*randomRange);
  engine::GameObject* item = world().Instantiate(*templateEffectHold);
  const float x = Within(r.minX, r.maxX);
  const float y = Within(r.minY, r.maxY);
  item->transform().SetPosition({x, y, 0});
  engine::Trace::Emit("attack_item", {{"x", x}, {"y", y}});
  return item;
}

}  // namespace quillbox
