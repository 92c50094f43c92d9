/*
 * Puts pictures from the map art table into the scene: ShowMap changes the layers and the sky
 * colour on request, while MapGround picks its tile's picture once, on waking. Both leave things
 * as they are when the table is missing or empty.
 */
#include "gameplay/map_scenery.h"

#include <algorithm>

#include "data/data_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/parralax_background.h"

namespace quillbox {

void MapScenery::ShowMap(int map) {
  if (!mapArt || mapArt->listMapArt.empty()) return;
  // The empty check above keeps the upper bound from being -1. With 3 maps, 7 becomes 2 and -4
  // becomes 0; the comparison below uses the held value, so 7 after 2 changes nothing.
  map = std::clamp(map, 0, static_cast<int>(mapArt->listMapArt.size()) - 1);
  if (map == shownMap_) return;
  shownMap_ = map;
  const JsMapArt& art = mapArt->ForMap(map);
  for (ParralaxBackground* layer : world().FindObjectsOfType<ParralaxBackground>(true)) {
    const std::string* picture = art.Layer(layer->mapLayer);
    // A layer the map has no picture for keeps the one it shows.
    if (!picture) continue;
    layer->ShowPicture(engine::Asset<engine::Sprite>::Load(*picture));
  }
  if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = art.skyColor;
}

void MapGround::Awake() {
  // Without a run (the level editor) there is no run state to ask, and no error to log.
  const DataManager* data = DataManager::HasInstance() ? DataManager::Instance() : nullptr;
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!data || !renderer || !mapArt || mapArt->listMapArt.empty()) return;
  const std::string& ground = mapArt->ForMap(MapOfLevel(data->CurrentLevel())).ground;
  if (renderer->sprite.name() != ground) renderer->SetSprite(engine::Asset<engine::Sprite>::Load(ground));
}

}  // namespace quillbox
