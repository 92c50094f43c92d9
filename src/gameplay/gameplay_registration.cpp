/*
 * Enters the gameplay component classes into the registry it is given, by type alone: no component
 * object is made here and no state is kept.
 */
#include "gameplay/gameplay_registration.h"

#include "gameplay/change_far_camera.h"
#include "gameplay/create_level.h"
#include "gameplay/energy_ui_component.h"
#include "gameplay/follow_camera.h"
#include "gameplay/hit_feedback.h"
#include "gameplay/hud_layout.h"
#include "gameplay/live_ui_component.h"
#include "gameplay/manager.h"
#include "gameplay/manager_ui.h"
#include "gameplay/map_scenery.h"
#include "gameplay/notification_component.h"
#include "gameplay/parralax_background.h"
#include "gameplay/popup_pause_game.h"
#include "gameplay/progress_bar_controller.h"
#include "gameplay/progress_level.h"
#include "gameplay/volume_stepper.h"

namespace quillbox {

// Has to run before a scene or template that names one of these classes is loaded. A new component
// needs its own line here as well as its header above; values such as FollowCamera's step length
// are not set here but declared in the class's Fields.
void RegisterGameplayComponents(engine::ComponentRegistry& registry) {
  registry.Register<SceneManagers>();
  registry.Register<AntiSleepMode>();
  registry.Register<ManagerUI>();
  registry.Register<ProgressBarController>();
  registry.Register<ProgressLevel>();
  registry.Register<LiveUIComponent>();
  registry.Register<EnergyUIComponent>();
  registry.Register<NotificationComponent>();
  registry.Register<PopupPauseGame>();
  registry.Register<Manager>();
  registry.Register<CreateLevel>();
  registry.Register<FollowCamera>();
  registry.Register<ParralaxBackground>();
  registry.Register<MapScenery>();
  registry.Register<MapGround>();
  registry.Register<ChangeFarCamera>();
  registry.Register<HudLayout>();
  registry.Register<HitFeedback>();
  registry.Register<VolumeStepper>();
}

}  // namespace quillbox
