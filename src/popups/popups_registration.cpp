/*
 * Registers the component classes of the popups and their helpers, the count-down and the layout
 * components, with the engine's component registry; a new component of this folder needs its own
 * line here.
 */
#include "popups/popups_registration.h"

#include "engine/core/component_registry.h"
#include "popups/panel_fit.h"
#include "popups/popup_game_over.h"
#include "popups/popup_revive.h"
#include "popups/popup_special_item.h"
#include "popups/portrait_placement.h"
#include "popups/time_count_down.h"

namespace quillbox {

void RegisterPopupsComponents(engine::ComponentRegistry& registry) {
  registry.Register<TimeCountDown>();
  registry.Register<PopupRevive>();
  registry.Register<PopupGameOver>();
  registry.Register<PopupSpecialItem>();
  registry.Register<PanelFit>();
  registry.Register<PortraitPlacement>();
}

}  // namespace quillbox
