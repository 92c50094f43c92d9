// Each map's scenery on the real game scene: a run opens on the first map's, showing a map
// dresses every layer and its copies side by side and the camera's clear colour, and the ground
// of a level takes the map of the level it belongs to.

#include "gameplay/map_scenery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/data_map_art.h"
#include "data/level_data.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "gameplay/create_level.h"
#include "gameplay/manager.h"
#include "gameplay/parralax_background.h"
#include "gameplay/scene_managers.h"
#include "support/game_scene.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using testing_support::HeadlessWorld;
using testing_support::TempDataDir;

class MapSceneryRun : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetForGameScene();
    JsAllDataLevel all;
    for (int i = 0; i < 3 * LEVELS_PER_MAP; ++i)
      all.data.push_back(testing_support::FlatLevel("l" + std::to_string(i)));
    ASSERT_FALSE(testing_support::UseLevelFile(dir.path(), all).empty());
    SceneManagers::Initialize(w.world());
    w.LoadScene("MainGame");
    manager = w->FindObjectOfType<Manager>();
    ASSERT_NE(manager, nullptr);
    scenery = manager->mapScenery.Get();
    ASSERT_NE(scenery, nullptr) << "the run controller knows the scenery";
    data = DataManager::Instance();
    ASSERT_NE(data, nullptr);
    w.Step(2);
  }
  void TearDown() override {
    LevelDataFile::SetOverrideFile({});
    SceneManagers::ResetForTests();
  }
  const JsMapArt& Art(int map) const { return scenery->mapArt->ForMap(map); }

  // Every layer, with all its copies, shows `art`; the camera clears to its sky colour.
  void ExpectShows(const JsMapArt& art) {
    SCOPED_TRACE(art.name);
    int renderers = 0;
    for (ParralaxBackground* layer : w->FindObjectsOfType<ParralaxBackground>(true))
      for (auto* r : layer->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        EXPECT_EQ(r->sprite.name(), *art.Layer(layer->mapLayer)) << r->gameObject().name();
        ++renderers;
      }
    EXPECT_EQ(renderers, 15) << "five layers of three copies";
    EXPECT_EQ(engine::Camera::main()->backgroundColor, art.skyColor);
  }
  // The ground pictures of the newest level.
  std::vector<std::string> GroundOfNewestLevel() {
    CreateLevel* builder = manager->createLevel.Get();
    builder->FinishBuilding();
    std::vector<std::string> pictures;
    for (engine::Transform* c : builder->CurrentLevelObject()->transform().children())
      if (c->gameObject().name() == ToName(TypeItem::Ground))
        pictures.push_back(c->gameObject().GetComponent<engine::SpriteRenderer>()->sprite.name());
    return pictures;
  }

  TempDataDir dir;
  HeadlessWorld w{1.0f / 60.0f};
  Manager* manager = nullptr;
  MapScenery* scenery = nullptr;
  DataManager* data = nullptr;
};

TEST_F(MapSceneryRun, ARunOpensOnTheFirstMapAndEachMapDressesEveryLayer) {
  EXPECT_EQ(scenery->ShownMap(), 0);
  ExpectShows(Art(0));
  for (int map : {1, 2, 0}) {
    scenery->ShowMap(map);
    EXPECT_EQ(scenery->ShownMap(), map);
    ExpectShows(Art(map));
  }
  scenery->ShowMap(MAP_COUNT + 4);  // past the last map: the last one
  ExpectShows(Art(MAP_COUNT - 1));
  EXPECT_NE(Art(0).sky, Art(1).sky);
}

TEST_F(MapSceneryRun, TheGroundOfALevelIsThatOfTheLevelsMap) {
  const std::vector<std::string> first = GroundOfNewestLevel();
  ASSERT_EQ(first.size(), 17u);
  for (const std::string& picture : first) EXPECT_EQ(picture, Art(0).ground) << "level 0";
  for (int level : {LEVELS_PER_MAP - 1, LEVELS_PER_MAP, 2 * LEVELS_PER_MAP + 3}) {
    data->SetCurrentLevel(level);
    manager->createLevel->CreateNextLevel({40.0f * static_cast<float>(level), 0, 0});
    const std::vector<std::string> ground = GroundOfNewestLevel();
    ASSERT_EQ(ground.size(), 17u) << "level " << level;
    for (const std::string& picture : ground) EXPECT_EQ(picture, Art(MapOfLevel(level)).ground) << "level " << level;
  }
  // The scenery behind waits for the map's music: building a level of the next map leaves it.
  EXPECT_EQ(scenery->ShownMap(), 0);
}

}  // namespace
}  // namespace quillbox
