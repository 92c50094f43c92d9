#pragma once
// The boss arena. ShowBoss closes the screen with a wall sliding in from each edge, shakes the
// camera and, once the walls stand, creates the boss of the level's kind from the boss table.
// When the boss's health is gone the walls slide out and go, and OnBossDead tells the run
// controller. One arena serves every fight of a run.
//
// The walls are made under the level on screen when they are first needed, so they go with that
// level; a wall that still exists is used again as it is, wherever it hangs.

#include <string>

#include "data/data_boss_asset.h"
#include "data/game_types.h"
#include "data/level_data.h"
#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/core/template_asset.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class CreateBoss : public engine::Component {
  QB_COMPONENT(CreateBoss, engine::Component)

 public:
  static constexpr float WALL_SLIDE_IN = 0.5f;  // world units each wall moves inwards
  static constexpr float WALL_SLIDE_IN_TIME = 3.0f;
  static constexpr float WALL_SLIDE_OUT = 1.0f;
  static constexpr float WALL_SLIDE_OUT_TIME = 1.0f;
  static constexpr float CAMERA_SHAKE_TIME = 2.0f;
  static constexpr float CAMERA_SHAKE_MAGNITUDE = 0.3f;

  // Authored.
  engine::Asset<DataBossAsset> dataTemplatesBoss;
  engine::Prefab templateWallLeft;
  engine::Prefab templateWallRight;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, dataTemplatesBoss);
    QB_FIELD(v, templateWallLeft);
    QB_FIELD(v, templateWallRight);
  }

  engine::Callback<engine::GameObject*> OnShowSuccess;  // the boss's intro is over
  engine::Callback<> OnBossDead;                        // the boss's health ran out
  // The fight could not start (no boss of the kind to be had): the walls are open again.
  engine::Callback<> OnBossMissing;
  TypeBoss typeBoss = TypeBoss::Normal;
  engine::Ref<engine::GameObject> left;
  engine::Ref<engine::GameObject> right;

  // Starts a fight against a boss of `type` on the level whose root is `currentLevel`.
  void ShowBoss(TypeBoss type, const JsLevelData& levelData, engine::Transform& currentLevel,
                engine::Callback<engine::GameObject*> onShowSuccess);
  void BossDead(engine::Callback<> onBossDead) { OnBossDead = std::move(onBossDead); }
  // Places both walls at the screen's edges and slides them in; the boss comes when they stand.
  void CreateWall(engine::Transform& currentLevel);
  // The boss of kind typeBoss.
  void CreateNewBoss();
  // The boss's health has run out: the walls slide out and go. Runs again for every further
  // report of the same death.
  void OpenArena();

 private:
  engine::GameObject* PlaceWall(engine::Ref<engine::GameObject>& wall, const engine::Prefab& prefab,
                                engine::Transform& currentLevel, float screenX);
  void SlideWallsOut();
  // No boss to fight: the walls open again and the run goes on.
  void GiveUpFight(const std::string& why);
};

}  // namespace quillbox
