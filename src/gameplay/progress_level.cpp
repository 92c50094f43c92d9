/*
 * Drives the level bar, its title and its boss markers. SetTotalNumber rebuilds the markers,
 * SetProgress moves fill and title together, and RemoveBossIcon greys the markers from the front
 * of the list. A passed marker leaves listBossIcon but stays on the bar, so createdIcons_ keeps
 * them all for the next rebuild.
 */
#include "gameplay/progress_level.h"

#include <algorithm>

#include "data/data_manager.h"
#include "engine/core/world.h"

namespace quillbox {

void ProgressLevel::SetTotalNumber(std::int32_t number, bool isDes) {
  ProgressBarController::SetTotalNumber(number, isDes);
  for (const auto& icon : createdIcons_)
    if (icon) world().Destroy(icon.Get());
  createdIcons_.clear();
  listBossIcon.clear();
  for (std::int32_t i = 0; i < number; ++i) {
    // Markers come at i = 0, 15, 30 and so on: 40 levels give three.
    if (i % LEVELS_PER_BOSS != 0 || !templateBossIcon) continue;
    engine::GameObject* icon = world().Instantiate(*templateBossIcon, contents ? &contents->transform() : nullptr);
    // On the bar where the fill stands once the block's last level is reached.
    if (auto* rect = icon->GetComponent<engine::RectTransform>(); rect && contents) {
      // With 40 levels the markers stand at 0.375, 0.75 and 1; the minimum keeps an unfinished
      // last block on the bar.
      const float at = static_cast<float>(std::min(i + LEVELS_PER_BOSS, number)) / static_cast<float>(number);
      rect->SetAnchorMin({at, 0.5f});
      rect->SetAnchorMax({at, 0.5f});
      rect->SetAnchoredPosition({0, 0});
    }
    createdIcons_.emplace_back(icon);
    listBossIcon.emplace_back(icon);
  }
  const DataManager* data = DataManager::Instance();
  SetTitle(data ? data->CurrentLevel() : 0, number);
}

void ProgressLevel::SetProgress(std::int32_t number) {
  // Counter 0 of 40 fills 1/40 and reads "LEVEL 1/40".
  ProgressBarController::SetProgress(number + 1);
  SetTitle(number + 1, totalNumber);
}

void ProgressLevel::RemoveBossIcon() {
  // Markers destroyed from outside no longer count.
  std::erase_if(listBossIcon, [](const engine::Ref<engine::GameObject>& icon) { return !icon; });
  if (listBossIcon.empty()) return;
  engine::GameObject* icon = listBossIcon.front().Get();
  bool first = true;
  // Inactive children are included, since the hidden parts are to be revealed; only the first
  // image found is tinted.
  for (engine::Image* image : icon->GetComponentsInChildren<engine::Image>(true)) {
    if (first) image->SetColor(PASSED_COLOR);
    first = false;
    image->gameObject().SetActive(true);
  }
  listBossIcon.erase(listBossIcon.begin());
}

void ProgressLevel::SetTitle(std::int32_t level, std::int32_t total) {
  SetTextTitle(LEVEL + std::to_string(level) + "/" + std::to_string(total));
}

}  // namespace quillbox
