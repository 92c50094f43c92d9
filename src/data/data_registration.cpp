/*
 * Makes DataManager known to the component registry, under its own type.
 */
#include "data/data_registration.h"

#include "data/data_manager.h"

namespace quillbox {

void RegisterDataComponents(engine::ComponentRegistry& registry) { registry.Register<DataManager>(); }

}  // namespace quillbox
