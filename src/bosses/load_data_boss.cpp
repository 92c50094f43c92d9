/*
 * Copies a boss's table record onto the boss and turns weapon hits into lost health and, at zero
 * or below, into the death reports. SetDataBoss has to come before the first hit: health starts at
 * 0, so a hit of 1 would already count as deadly.
 */
#include "bosses/load_data_boss.h"

#include <algorithm>
#include <limits>

#include "bosses/boss1_controller.h"
#include "bosses/boss_health_bar.h"
#include "engine/platform/trace.h"

namespace quillbox {

void LoadDataBoss::SetDataBoss(const DataBoss& data) {
  dataBoss = data;
  SetHealth(data.health);
  if (auto* controller = GetComponent<Boss1Controller>()) controller->SetModeBoss(data.typeBoss);
}

void LoadDataBoss::OnBossCollision(std::int32_t dame) {
  // Health may go below zero, never past what an int holds.
  const std::int64_t left = static_cast<std::int64_t>(Health()) - dame;
  SetHealth(static_cast<std::int32_t>(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max())));
  engine::Trace::Emit("boss_hit", {{"damage", dame}, {"health", Health()}});
  BossHealthBar::OnChange.Invoke(Health());
  if (Health() > 0) return;
  // The controller hears of the death first; the arena's callback comes last, once the bar has
  // been told to hide.
  if (auto* controller = GetComponent<Boss1Controller>()) controller->OnBossDead();
  BossHealthBar::OnHide.Invoke();
  OnBossDead();
}

}  // namespace quillbox
