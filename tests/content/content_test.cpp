// The shipped content as a whole: the level file passes the level checks and holds what a run
// needs, every template, table and scene loads, every asset named anywhere exists, and every
// sprite rasterises to a picture that is not blank.

#include <SDL_surface.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "content/content_support.h"
#include "data/data_boss_asset.h"
#include "data/data_special_item.h"
#include "data/data_templates_object.h"
#include "data/data_wapons_asset.h"
#include "data/level_data.h"
#include "data/movement_settings.h"
#include "editor/level_checks.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/template_asset.h"
#include "engine/core/world.h"
#include "engine/platform/resources.h"
#include "engine/render/sprite.h"
#include "engine/serialization/json.h"
#include "level_objects/item_base.h"
#include "support/headless_world.h"

namespace quillbox {
namespace {

namespace fs = std::filesystem;
using content_support::ReadFile;
using engine::Resources;
using testing_support::HeadlessWorld;
using testing_support::TempDataDir;

// Kinds whose records carry movement settings that the level file hands to the object.
const std::set<TypeItem> kMovers = {TypeItem::BarrierMove, TypeItem::BarrierMoveVertical, TypeItem::Bird};
constexpr int kBlock = 15;

const std::string& ShippedLevelText() {
  static const std::string text = ReadFile(fs::path(QB_SOURCE_DIR) / "assets/MainGame/data.json");
  return text;
}

const JsAllDataLevel& ShippedLevels() {
  static const JsAllDataLevel levels = LevelDataFile::Parse(ShippedLevelText(), "MainGame/data.json");
  return levels;
}

std::string Where(size_t level, size_t item = SIZE_MAX) {
  std::string s = "level " + std::to_string(level + 1) + " (" + ShippedLevels().data[level].name + ")";
  if (item != SIZE_MAX) s += " item " + std::to_string(item);
  return s;
}

// Every file under a content folder, as asset names ("Items/Star").
std::vector<std::string> AssetNames(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  for (const std::string& file : Resources::List(folder, extension))
    names.push_back(folder + "/" + file.substr(0, file.size() - extension.size()));
  return names;
}

// The level file is edited as it stands (by the level editor): it must pass the checks the
// editor runs before it saves, and be byte for byte what the game's writer writes for its
// records, so that loading and saving an unchanged file changes nothing.
TEST(LevelFile, PassesTheLevelChecksAndIsInTheGamesOwnFormat) {
  for (const LevelProblem& problem : LevelChecks::CheckFile(ShippedLevels().data))
    ADD_FAILURE() << problem.Describe(ShippedLevels().data);
  EXPECT_TRUE(LevelDataFile::Write(ShippedLevels()) == ShippedLevelText());
}

TEST(LevelFile, HoldsThreeBlocksOfFifteenEachClosedByItsBoss) {
  const auto& data = ShippedLevels().data;
  ASSERT_GE(data.size(), 3u * kBlock);
  EXPECT_EQ(data[kBlock - 1].typeBoss, TypeBoss::Boss1_Low);
  EXPECT_EQ(data[2 * kBlock - 1].typeBoss, TypeBoss::Boss1_Normal);
  EXPECT_TRUE(IsLastBoss(data[3 * kBlock - 1].typeBoss)) << ToName(data[3 * kBlock - 1].typeBoss);

  std::set<std::string> names;
  std::set<TypeItem> kinds;
  std::map<TypeSpecialItem, int> specials;
  for (size_t i = 0; i < data.size(); ++i) {
    const JsLevelData& level = data[i];
    EXPECT_TRUE(names.insert(level.name).second) << Where(i) << ": name used twice";
    const bool closesBlock = (i + 1) % kBlock == 0 && i < 3 * kBlock;
    EXPECT_EQ(level.typeBoss != TypeBoss::Normal, closesBlock) << Where(i) << ": " << ToName(level.typeBoss);
    if (level.typeBoss != TypeBoss::Normal) EXPECT_GT(level.scoreBonus, 0) << Where(i);
    // The first boss pays the bonus of the level after its own: give it the same.
    if (closesBlock && i + 1 < data.size()) EXPECT_EQ(data[i + 1].scoreBonus, level.scoreBonus) << Where(i + 1);
    for (size_t k = 0; k < level.listItem.size(); ++k) {
      const JsItemData& item = level.listItem[k];
      kinds.insert(item.type);
      EXPECT_LE(std::abs(item.localPosition.x), 8.45f) << Where(i, k) << ": off the screen";
      EXPECT_EQ(item.typeSpecialItem != TypeSpecialItem::None, item.type == TypeItem::Special_Item) << Where(i, k);
      if (item.typeSpecialItem != TypeSpecialItem::None) ++specials[item.typeSpecialItem];
      if (kMovers.count(item.type)) {
        // A mover's record replaces its template's settings: zero time would freeze it.
        ASSERT_TRUE(item.animatorPosition.has_value()) << Where(i, k);
        EXPECT_GT(item.animatorPosition->timeToMove, 0.f) << Where(i, k);
      }
      if (level.typeBoss != TypeBoss::Normal)
        EXPECT_TRUE(item.type == TypeItem::Ground || item.type == TypeItem::Star || item.type == TypeItem::Live)
            << Where(i, k) << ": a boss arena holds no " << ToName(item.type);
    }
  }
  for (TypeItem kind : AllValues<TypeItem>()) EXPECT_TRUE(kinds.count(kind)) << "no level uses " << ToName(kind);
  // Each special item a level can hand out is there once; Attack_Boss belongs to boss fights.
  for (TypeSpecialItem type : AllValues<TypeSpecialItem>()) {
    if (type == TypeSpecialItem::None) continue;
    EXPECT_EQ(specials[type], type == TypeSpecialItem::Attack_Boss ? 0 : 1) << ToName(type);
  }
}

TEST(LevelFile, EveryLevelBuildsFromTheTemplatesAndEveryBossHasOneRecord) {
  HeadlessWorld w;
  auto templates = Resources::Require<DataTemplatesObject>("tables/DataTemplatesObject");
  auto bosses = Resources::Require<DataBossAsset>("tables/DataBossAsset");
  engine::Debug::Capture log;
  const auto& data = ShippedLevels().data;
  for (size_t i = 0; i < data.size(); ++i) {
    const JsLevelData& level = data[i];
    if (level.typeBoss != TypeBoss::Normal) {
      int records = 0;
      for (const DataBoss& boss : bosses->listDataBoss) records += boss.typeBoss == level.typeBoss;
      EXPECT_EQ(records, 1) << Where(i) << ": records of " << ToName(level.typeBoss);
    }
    engine::GameObject& root = *w->CreateGameObject(level.name);
    for (size_t k = 0; k < level.listItem.size(); ++k) {
      const JsItemData& item = level.listItem[k];
      ASSERT_TRUE(templates->GetObject(item.type)) << Where(i, k) << ": no template for " << ToName(item.type);
      engine::GameObject* obj = templates->CreateObject(item, &root.transform());
      ASSERT_NE(obj, nullptr) << Where(i, k);
      // What the record says is what the object got.
      if (kMovers.count(item.type)) {
        const auto* movement = obj->GetComponentInChildren<IMovementSettings>(true);
        ASSERT_NE(movement, nullptr) << Where(i, k) << ": " << ToName(item.type) << " does not move";
        EXPECT_EQ(movement->GetMovementSettings(), *item.animatorPosition) << Where(i, k);
      }
      if (item.type == TypeItem::Special_Item) {
        const auto* carrier = obj->GetComponentInChildren<ISpecialItemCarrier>(true);
        ASSERT_NE(carrier, nullptr) << Where(i, k);
        EXPECT_EQ(carrier->SpecialItem(), item.typeSpecialItem) << Where(i, k);
      }
    }
    w.Step(2);
    w->Destroy(&root);
    w.Step();
  }
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// Every level-object template is named after its kind, reports that kind through its first
// ItemBase, and loads and runs a few frames alone.
TEST(Templates, LevelObjectsAreNamedAfterTheirKindAndCarryIt) {
  HeadlessWorld w;
  engine::Debug::Capture log;
  std::set<TypeItem> found;
  for (const std::string& name : AssetNames("Items", ".json")) {
    SCOPED_TRACE(name);
    engine::GameObject* obj = nullptr;
    EXPECT_NO_THROW(
        obj = Resources::Require<engine::TemplateAsset>(name)->Instantiate(w.world(), nullptr, nullptr, nullptr));
    if (!obj) continue;
    const auto kind = FromName<TypeItem>(obj->name());
    if (!kind) continue;  // a variant, reached by position only
    found.insert(*kind);
    const auto* item = obj->GetComponentInChildren<ItemBase>(true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItem().type, *kind);
    if (kMovers.count(*kind)) EXPECT_NE(obj->GetComponentInChildren<IMovementSettings>(true), nullptr);
    // A spring plays its bounce on the state machine of itself or a parent.
    if (*kind == TypeItem::Spring) EXPECT_NE(obj->GetComponent<engine::Animator>(), nullptr);
    w.Step(3);
    w->Destroy(obj);
    w.Step();
  }
  for (TypeItem kind : AllValues<TypeItem>()) EXPECT_TRUE(found.count(kind)) << "no template for " << ToName(kind);
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// Prefabs run beside the run state, as they do in the game scenes.
TEST(Templates, PrefabsLoadAndRun) {
  TempDataDir dir;
  HeadlessWorld w;
  engine::TemplateAsset::FromText(
      R"({"name": "DataManager", "components": [{"type": "DataManager", "dataLevel": "MainGame/data.json",
          "dataWapons": "tables/DataWaponsAsset"}]})",
      "run state")
      ->Instantiate(w.world(), nullptr, nullptr, nullptr);
  w.Step();
  engine::Debug::Capture log;
  for (const std::string& name : AssetNames("prefabs", ".json")) {
    SCOPED_TRACE(name);
    engine::GameObject* obj = nullptr;
    EXPECT_NO_THROW(
        obj = Resources::Require<engine::TemplateAsset>(name)->Instantiate(w.world(), nullptr, nullptr, nullptr));
    if (!obj) continue;
    w.Step(3);
    w->Destroy(obj);
    w.Step();
  }
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST(Scenes, EverySceneLoadsAndRuns) {
  for (const std::string& name : Resources::List("scenes", ".json")) {
    const std::string scene = name.substr(0, name.size() - 5);
    SCOPED_TRACE(scene);
    TempDataDir dir;
    HeadlessWorld w;
    engine::Debug::Capture log;
    w.LoadScene(scene);
    ASSERT_EQ(w->activeSceneName(), scene);
    w.StepSeconds(1);
    for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
}

template <class T>
void LoadTableAfresh(const std::string& name) {
  EXPECT_NE(engine::AssetLoader<T>::Load(name, Resources::PathOf(name)), nullptr) << name;
}

// Every key of the files the game reads is one that a field declares or the loader reads: read
// afresh (not from the resource cache), no file warns of a key it would drop.
TEST(Assets, NoFileHoldsAKeyThatIsDropped) {
  HeadlessWorld w;
  engine::Debug::Capture log;
  auto text = [](const std::string& name) { return ReadFile(Resources::PathOf(name + ".json")); };
  for (const char* folder : {"Items", "prefabs", "scenes"})
    for (const std::string& name : AssetNames(folder, ".json"))
      EXPECT_NO_THROW(engine::TemplateAsset::FromText(text(name), name)) << name;
  for (const std::string& name : AssetNames("anim", ".json"))
    EXPECT_NO_THROW(engine::AnimatorController::FromJson(engine::ParseJson(text(name), name), name)) << name;
  LoadTableAfresh<DataBossAsset>("tables/DataBossAsset");
  LoadTableAfresh<DataSpecialItem>("tables/DataSpecialItem");
  LoadTableAfresh<DataTemplatesObject>("tables/DataTemplatesObject");
  LoadTableAfresh<DataWaponsAsset>("tables/DataWaponsAsset");
  LevelDataFile::Parse(ShippedLevelText(), "MainGame/data.json");
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("no such field"), std::string::npos) << line.text;
}

// Strings that name an asset start with one of the content folders.
const std::regex kAssetName(R"(^(sprites|Items|prefabs|anim|tables|sounds|scenes|MainGame|fonts)/[^\s]+$)");

bool AssetExists(const std::string& name) {
  for (const char* ext : {"", ".json", ".svg", ".png", ".wav", ".ttf"})
    if (engine::Files::Exists(Resources::PathOf(name + ext))) return true;
  return false;
}

void CollectNames(const engine::Json& j, std::vector<std::string>& out) {
  if (j.is_structured()) {
    for (const auto& child : j) CollectNames(child, out);
  } else if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (std::regex_match(s, kAssetName)) out.push_back(s);
  }
}

TEST(Assets, EveryAssetNamedInTheContentExists) {
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Resources::root())) {
    if (entry.path().extension() != ".json") continue;
    const std::string file = fs::relative(entry.path(), Resources::root()).string();
    if (file == "MainGame/data.json") continue;  // numbers only
    const auto text = engine::Files::ReadAllText(entry.path().string());
    ASSERT_TRUE(text);
    engine::Json json = engine::Json::parse(*text, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << file << " is not JSON";
    std::vector<std::string> names;
    CollectNames(json, names);
    for (const std::string& name : names) {
      EXPECT_TRUE(AssetExists(name)) << file << " names '" << name << "', which does not exist";
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);  // the walk saw the content, not an empty folder

  // The sprite manifest describes files that are there.
  const auto manifest = engine::Json::parse(*Resources::LoadText("sprites/sprites.json"));
  for (const auto& [stem, settings] : manifest.items())
    EXPECT_TRUE(AssetExists("sprites/" + stem)) << "sprites.json describes '" << stem << "', which does not exist";
}

TEST(Sprites, EverySpriteRasterisesToAPicture) {
  std::vector<std::string> names = AssetNames("sprites", ".svg");
  for (const std::string& png : AssetNames("sprites", ".png")) names.push_back(png);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto sprite = Resources::Require<engine::Sprite>(name);
    ASSERT_GT(sprite->width(), 0.f);
    ASSERT_GT(sprite->height(), 0.f);
    SDL_Surface* raw = sprite->Rasterize(1.0f);
    ASSERT_NE(raw, nullptr) << SDL_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(s->w, std::max(1L, std::lround(sprite->width())));
    EXPECT_EQ(s->h, std::max(1L, std::lround(sprite->height())));
    // Blank art is broken art: something must be drawn.
    int drawn = 0;
    const auto* pixels = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) drawn += pixels[y * s->pitch + x * 4 + 3] > 0;
    EXPECT_GT(drawn, 0) << "nothing drawn";
    SDL_FreeSurface(s);
  }
}

}  // namespace
}  // namespace quillbox
