#pragma once
// The level progress bar of the run: the fill and the title "LEVEL n/total" count the levels
// 1-based, and one boss marker per started block of 15 levels stands on the bar where that
// block ends. A boss beaten turns its marker grey and reveals the marker's hidden parts (the
// passed mark).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/template_asset.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/progress_bar_controller.h"

namespace quillbox {

class ProgressLevel : public ProgressBarController {
  QB_COMPONENT(ProgressLevel, ProgressBarController)

 public:
  static constexpr const char* LEVEL = "LEVEL ";
  // Levels per boss: a marker for each started block.
  static constexpr std::int32_t LEVELS_PER_BOSS = 15;
  // What a passed marker is tinted.
  static constexpr engine::Color PASSED_COLOR{90 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1};

  // Authored.
  engine::Prefab templateBossIcon;
  engine::Ref<engine::RectTransform> contents;

  // The markers not passed yet, first boss first.
  std::vector<engine::Ref<engine::GameObject>> listBossIcon;

  template <class V>
  void Fields(V& v) {
    ProgressBarController::Fields(v);
    QB_FIELD(v, templateBossIcon);
    QB_FIELD(v, contents);
  }

  // The bar for `number` levels: its markers (the ones of an earlier total go) and the title.
  void SetTotalNumber(std::int32_t number, bool isDes) override;
  // `number` is the 0-based level counter.
  void SetProgress(std::int32_t number) override;
  // Marks the first marker not yet passed as passed; nothing when none is left.
  void RemoveBossIcon();

 private:
  void SetTitle(std::int32_t level, std::int32_t total);
  std::vector<engine::Ref<engine::GameObject>> createdIcons_;
};

}  // namespace quillbox
