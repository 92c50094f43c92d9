#pragma once
// The boss's record from the boss table and its health. Weapon hits lower the health and the
// health bar follows; when a hit leaves nothing the boss starts its death, the bar goes and
// OnBossDead tells the arena. Every hit counts, also on a boss already dying: the death is then
// reported again, and whoever listens decides what a second report means.

#include <cstdint>
#include <string>

#include "data/data_boss_asset.h"
#include "engine/core/callback.h"
#include "engine/core/component.h"

namespace quillbox {

class LoadDataBoss : public engine::Component {
  QB_COMPONENT(LoadDataBoss, engine::Component)

 public:
  engine::Callback<> OnBossDead;  // set by the arena right after it creates the boss
  DataBoss dataBoss;

  std::int32_t Health() const { return health_; }
  void SetHealth(std::int32_t value) { health_ = value; }
  const std::string& Name() const { return dataBoss.name; }

  // Takes the record and its health, and sets the boss's kind.
  void SetDataBoss(const DataBoss& data);
  // One weapon hit of `dame` points.
  void OnBossCollision(std::int32_t dame);

 private:
  std::int32_t health_ = 0;
};

}  // namespace quillbox
