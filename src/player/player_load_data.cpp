#include "player/player_load_data.h"

#include "data/data_manager.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"

namespace quillbox {

std::int32_t PlayerLoadData::Dame() const {
  return currentWapons.GetCurrentDamageUpgrade(dataPlayer.currentTypeDameUpgrade).dame;
}

void PlayerLoadData::LoadData() {
  // Without a run state (a template looked at on its own) the character carries the starting
  // weapon; asked quietly, since that is no fault.
  DataManager* data = DataManager::HasInstance() ? DataManager::Instance() : world().FindObjectOfType<DataManager>();
  if (data) dataPlayer = data->player();
  if (!dataWapons) {
    engine::Debug::LogError(gameObject().name() + ": PlayerLoadData has no weapons table");
    return;
  }
  currentWapons = dataWapons->GetWapons(dataPlayer.currentWapon);
  if (sword) sword->SetSprite(engine::Asset<engine::Sprite>::Load(currentWapons.image));
}

}  // namespace quillbox
