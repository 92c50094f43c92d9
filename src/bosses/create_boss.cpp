/*
 * Runs a boss arena from the closing of its walls to their opening. ShowBoss keeps the boss kind
 * and the callback in members, because the boss is created only when the wall slide ends.
 * CreateNewBoss then either starts the boss's intro and hooks its death to OpenArena, or ends in
 * GiveUpFight. Both ways out share SlideWallsOut, which hides the walls so that a later fight can
 * place them again.
 */
#include "bosses/create_boss.h"

#include "bosses/boss1_controller.h"
#include "bosses/load_data_boss.h"
#include "data/content_table.h"
#include "effects/shake_one_object.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tween.h"

namespace quillbox {

using engine::GameObject;
using engine::Tween;
using engine::Vector3;

void CreateBoss::ShowBoss(TypeBoss type, const JsLevelData&, engine::Transform& currentLevel,
                          engine::Callback<GameObject*> onShowSuccess) {
  OnShowSuccess = std::move(onShowSuccess);
  typeBoss = type;
  CreateWall(currentLevel);
  if (engine::Camera* camera = engine::Camera::main())
    if (auto* shake = camera->GetComponent<ShakeOneObject>())
      shake->ShakeObjectNotRotaionWithMagnitude(CAMERA_SHAKE_TIME, CAMERA_SHAKE_MAGNITUDE);
}

GameObject* CreateBoss::PlaceWall(engine::Ref<GameObject>& wall, const engine::Prefab& prefab,
                                  engine::Transform& currentLevel, float screenX) {
  // Only a missing wall is instantiated. Without a template the result is null, and CreateWall
  // carries on without that wall.
  if (!wall) {
    if (!prefab) return nullptr;
    wall = engine::Ref<GameObject>(world().Instantiate(*prefab, &currentLevel));
  }
  const engine::Camera* camera = engine::Camera::main();
  // The middle row in whole pixels, as the screen-edge walls take it.
  const int middleRow = engine::Screen::height() / 2;
  const float middle = static_cast<float>(middleRow);
  const Vector3 edge = camera ? camera->ScreenToWorldPoint({screenX, middle, transform().position().z}) : Vector3{};
  // A wall used before was switched off at the end of SlideWallsOut.
  wall->SetActive(true);
  // The screen gives x and y only; the depth is that of the level.
  wall->transform().SetPosition({edge.x, edge.y, currentLevel.position().z});
  return wall.Get();
}

void CreateBoss::CreateWall(engine::Transform& currentLevel) {
  const float width = static_cast<float>(engine::Screen::width());
  GameObject* l = PlaceWall(left, templateWallLeft, currentLevel, 0);
  GameObject* r = PlaceWall(right, templateWallRight, currentLevel, width);
  // The target counts from the edge position just set: a left wall placed at x = -5 stops at -4.5,
  // a right wall at 5 stops at 4.5.
  if (l) Tween::MoveX(l, l->transform().position().x + WALL_SLIDE_IN, WALL_SLIDE_IN_TIME);
  // Handed to one tween or one delay, never to both walls, so that a closing creates a single
  // boss.
  auto closed = engine::Bind(this, [this] {
    engine::Trace::Emit("arena", {{"state", "closed"}});
    CreateNewBoss();
  });
  if (r) {
    Tween::MoveX(r, r->transform().position().x - WALL_SLIDE_IN, WALL_SLIDE_IN_TIME).OnComplete(closed);
  } else {
    // Without a right wall nothing would report the arena closed; the boss comes all the same.
    Tween::DelayedCall(&gameObject(), WALL_SLIDE_IN_TIME, closed);
  }
}

void CreateBoss::CreateNewBoss() {
  const DataBoss* record = nullptr;
  // TableLookupError derives from FieldError, so an unset table and a failed lookup end in the
  // same catch.
  try {
    if (!dataTemplatesBoss) throw TableLookupError("CreateBoss: no boss table");
    record = &dataTemplatesBoss->GetBoss(typeBoss);
  } catch (const engine::FieldError& e) {
    GiveUpFight(e.what());
    return;
  }
  if (!record->objectTemplate) {
    GiveUpFight("boss '" + record->name + "' (" + std::string(ToName(typeBoss)) + ") has no template");
    return;
  }
  GameObject* boss = world().Instantiate(*record->objectTemplate);
  auto* data = boss->GetComponent<LoadDataBoss>();
  auto* controller = boss->GetComponent<Boss1Controller>();
  // The new object is already in the world at this point, so it has to be destroyed before giving
  // up.
  if (!data || !controller) {
    world().Destroy(boss);
    GiveUpFight("the template of boss '" + record->name + "' lacks LoadDataBoss or Boss1Controller on its root");
    return;
  }
  data->SetDataBoss(*record);
  // The intro ends later, and the boss may be gone by then; the Ref lets the callback notice,
  // where a raw pointer would dangle.
  const engine::Ref<GameObject> created(boss);
  controller->StartMoveIntro(engine::Bind(this, [this, created] {
    if (created && OnShowSuccess) OnShowSuccess(created.Get());
  }));
  data->OnBossDead = engine::Bind(this, &CreateBoss::OpenArena);
}

void CreateBoss::SlideWallsOut() {
  engine::Trace::Emit("arena", {{"state", "open"}});
  if (left) Tween::MoveX(left.Get(), left->transform().position().x - WALL_SLIDE_OUT, WALL_SLIDE_OUT_TIME);
  if (right)
    Tween::MoveX(right.Get(), right->transform().position().x + WALL_SLIDE_OUT, WALL_SLIDE_OUT_TIME)
        .OnComplete(engine::Bind(this, [this] {
          // Both walls are tested again, since they can vanish with their level during the slide.
          if (left) left->SetActive(false);
          if (right) right->SetActive(false);
        }));
}

void CreateBoss::OpenArena() {
  SlideWallsOut();
  OnBossDead();  // at once, not after the walls
}

// The walls have closed by the time this runs. OnBossMissing is called in place of OnBossDead, so
// the listener can tell a fight that never began from a won one.
void CreateBoss::GiveUpFight(const std::string& why) {
  engine::Debug::LogError("No boss fight for " + std::string(ToName(typeBoss)) + ": " + why);
  SlideWallsOut();
  OnBossMissing();
}

}  // namespace quillbox
