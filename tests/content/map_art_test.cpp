// The scenery of the maps: every map shows pictures of its own on every background layer and on
// its ground, each a picture that loads and draws something, sized as the other maps' pictures
// of that layer so that a layer's copies still meet; and every layer of the game scene is one a
// map gives a picture to.

#include <SDL_surface.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/data_map_art.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/resources.h"
#include "engine/render/sprite.h"
#include "gameplay/parralax_background.h"
#include "support/game_scene.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

using engine::Resources;

std::shared_ptr<DataMapArt> ShippedMapArt() {
  return engine::AssetLoader<DataMapArt>::Load("tables/DataMapArt", Resources::PathOf("tables/DataMapArt"));
}

// Each slot of a map: its five layers and its ground.
std::vector<std::pair<std::string, std::string>> Slots(const JsMapArt& art) {
  std::vector<std::pair<std::string, std::string>> slots;
  for (const char* layer : kMapLayers) slots.emplace_back(layer, *art.Layer(layer));
  slots.emplace_back("ground", art.ground);
  return slots;
}

int DrawnPixels(const engine::Sprite& sprite) {
  SDL_Surface* raw = sprite.Rasterize(0.25f);
  if (!raw) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return 0;
  int drawn = 0;
  const auto* pixels = static_cast<const Uint8*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) drawn += pixels[y * s->pitch + x * 4 + 3] > 0;
  SDL_FreeSurface(s);
  return drawn;
}

TEST(MapArt, EveryMapHasPicturesOfItsOwnThatLoadAndMatchTheOtherMapsSizes) {
  testing_support::HeadlessWorld w;
  const auto table = ShippedMapArt();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->listMapArt.size(), static_cast<size_t>(MAP_COUNT));
  std::map<std::string, std::string> usedBy;  // picture -> the map and slot that shows it
  const JsMapArt& first = table->listMapArt.front();
  for (const JsMapArt& art : table->listMapArt) {
    for (const auto& [slot, picture] : Slots(art)) {
      SCOPED_TRACE(art.name + "." + slot + " = " + picture);
      const auto [where, fresh] = usedBy.emplace(picture, art.name + "." + slot);
      EXPECT_TRUE(fresh) << "already shown by " << where->second;
      auto sprite = Resources::Load<engine::Sprite>(picture);
      ASSERT_NE(sprite, nullptr);
      EXPECT_GT(DrawnPixels(*sprite), 0) << "nothing drawn";
      std::string firstPicture = slot == "ground" ? first.ground : *first.Layer(slot);
      auto model = Resources::Require<engine::Sprite>(firstPicture);
      EXPECT_EQ(sprite->width(), model->width()) << "as wide as " << firstPicture;
      EXPECT_EQ(sprite->height(), model->height()) << "as tall as " << firstPicture;
      EXPECT_EQ(sprite->pivot(), model->pivot()) << "pivoted as " << firstPicture;
    }
  }
}

TEST(MapArt, EveryLayerOfTheGameSceneIsOneAMapDresses) {
  testing_support::HeadlessWorld w;
  testing_support::ResetForGameScene();
  w.LoadScene("MainGame");
  std::multiset<std::string> named;
  for (ParralaxBackground* layer : w->FindObjectsOfType<ParralaxBackground>(true)) named.insert(layer->mapLayer);
  for (const char* layer : kMapLayers) EXPECT_EQ(named.count(layer), 1u) << layer;
  EXPECT_EQ(named.size(), std::size(kMapLayers)) << "a layer no map dresses keeps one picture on every map";
}

// The table refuses what would show a map without its scenery.
TEST(MapArt, TheTableRefusesAMissingOrUnknownPictureAndAWrongNumberOfMaps) {
  testing_support::HeadlessWorld w;
  const auto shipped = ShippedMapArt();
  ASSERT_NE(shipped, nullptr);
  struct Case {
    const char* what;
    void (*spoil)(DataMapArt&);
  };
  const Case cases[] = {
      {"an unknown picture", [](DataMapArt& t) { t.listMapArt[1].farHills = "sprites/no_such_hills.svg"; }},
      {"no ground", [](DataMapArt& t) { t.listMapArt[2].ground.clear(); }},
      {"a map too few", [](DataMapArt& t) { t.listMapArt.pop_back(); }},
      {"a name twice", [](DataMapArt& t) { t.listMapArt[2].name = t.listMapArt[0].name; }},
  };
  for (const Case& c : cases) {
    DataMapArt table = *shipped;
    c.spoil(table);
    EXPECT_THROW(table.Validate(), engine::FieldError) << c.what;
  }
  EXPECT_NO_THROW(shipped->Validate());
}

TEST(MapArt, LevelsGoToMapsInBlocksEachClosedByItsBoss) {
  const std::pair<int, int> cases[] = {{0, 0}, {14, 0}, {15, 1}, {29, 1}, {30, 2}, {44, 2}, {60, 2}, {-1, 0}};
  for (const auto& [level, map] : cases) EXPECT_EQ(MapOfLevel(level), map) << "level " << level;
}

}  // namespace
}  // namespace quillbox
