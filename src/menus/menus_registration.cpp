/*
 * Makes the start scene, its menus and their entry components known to the engine's component
 * registry, with one Register call per type.
 */
#include "menus/menus_registration.h"

#include "engine/core/component_registry.h"
#include "menus/conten_size_area.h"
#include "menus/item_scroll_inventory.h"
#include "menus/item_scroll_wapons.h"
#include "menus/menu_daily_rewards.h"
#include "menus/menu_inventory.h"
#include "menus/menu_upgrade_wapons.h"
#include "menus/menu_wapons.h"
#include "menus/mini_popup_skill_item.h"
#include "menus/start_scene.h"

namespace quillbox {

// A new component of these menus needs its own line here. MenuPopup has none, being abstract
// through its pure MenuName.
void RegisterMenusComponents(engine::ComponentRegistry& registry) {
  registry.Register<StartScene>();
  registry.Register<MenuWapons>();
  registry.Register<ItemScrollWapons>();
  registry.Register<MenuUpgradeWapons>();
  registry.Register<MenuInventory>();
  registry.Register<ItemScrollInventory>();
  registry.Register<MiniPopupSkillItem>();
  registry.Register<ContenSizeArea>();
  registry.Register<MenuDailyRewards>();
}

}  // namespace quillbox
