/*
 * Adds the ads manager and the analytics start-up component to the component registry that the
 * caller passes in.
 */
#include "services/services_registration.h"

#include "engine/core/component_registry.h"
#include "services/google_ads_manager.h"
#include "services/my_fire_base_core.h"

namespace quillbox {

void RegisterServicesComponents(engine::ComponentRegistry& registry) {
  registry.Register<GoogleAdsManager>();
  registry.Register<MyFireBaseCore>();
}

}  // namespace quillbox
