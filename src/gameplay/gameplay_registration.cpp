#include "gameplay/gameplay_registration.h"

namespace quillbox {

void RegisterGameplayComponents(engine::ComponentRegistry& registry) {
  registry.Register<SceneManagers>();
  registry.Register<AntiSleepMode>();
}

}  // namespace quillbox
