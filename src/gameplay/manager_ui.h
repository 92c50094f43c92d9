#pragma once
// The game scene's heads-up display: score, high score, map and level lines, the level bar with
// its boss markers, the boss's health bar during a fight, the freeze button and the pause button
// with its popup. The run controller and the boss reach it through Instance(); it lives and dies
// with the game scene.
//
// The very first launch opens the popup as the how-to-play screen (the preference "IsFirst").

#include <cstdint>
#include <string>

#include "data/game_types.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "gameplay/progress_bar_controller.h"
#include "gameplay/progress_level.h"
#include "gameplay/single_instance_component.h"

namespace quillbox {

class ManagerUI : public SingleInstanceComponent<ManagerUI> {
  QB_COMPONENT(ManagerUI, SingleInstanceComponent<ManagerUI>)

 public:
  static constexpr const char* FIRST_LAUNCH_KEY = "IsFirst";

  // Raised each time the pause popup opens.
  static inline engine::Event<> OnClickPauseGame;

  // Authored.
  engine::Ref<engine::Text> textScore;
  engine::Ref<engine::Text> textHighScore;
  engine::Ref<engine::Text> textMap;
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::GameObject> btnFreeze;  // shown only when Freeze is chosen for the run
  engine::Ref<ProgressBarController> healthBoss;
  engine::Ref<ProgressLevel> progressLevel;
  engine::Ref<engine::Button> ButtonPauseGame;
  engine::Ref<engine::GameObject> PopupPauseGame;  // hidden until needed

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, textScore);
    QB_FIELD(v, textHighScore);
    QB_FIELD(v, textMap);
    QB_FIELD(v, textLevel);
    QB_FIELD(v, btnFreeze);
    QB_FIELD(v, healthBoss);
    QB_FIELD(v, progressLevel);
    QB_FIELD(v, ButtonPauseGame);
    QB_FIELD(v, PopupPauseGame);
  }

  // Opens the popup (game time stops) as the how-to-play screen or as the pause screen.
  void ShowPause(bool isHowToPlay);
  // "Score: n", then the high score line again.
  void SetTextScore(std::int32_t score);
  void SetTextHighScore(std::int32_t score);
  // The map's number: Map_1 shows 0.
  void SetTextMap(TypeMap map);
  // The 0-based level counter on the level line, 1-based on the bar.
  void SetTextLevel(std::int32_t level);
  void ActiveButtonFreeze(bool isActive);

  // The level bar for `totalLevel` levels, instead of the boss bar.
  void ShowProgressLevel(std::int32_t totalLevel);
  // Neither bar (a boss fight is about to begin).
  void HideProgressLevel();
  // Back to the level bar after a boss that was not the last; its marker turns to passed.
  void ContinueShowProgressLevel();
  // The boss bar, full at `totalHealth`, titled with the boss's name.
  void ShowHealthBoss(const std::string& nameBoss, std::int32_t totalHealth);
  // Health at or below zero shows an empty bar.
  void SetHealthBoss(std::int32_t health);
  void HideHealthBoss();
  void SetProgressLevel(std::int32_t level);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowFirstLaunchHelp();
  static void Show(engine::GameObject* object, bool visible);
  static void Show(engine::Component* component, bool visible);
};

}  // namespace quillbox
