// Writes the fuzz targets' seed corpora, one folder a target, from what the game ships and what
// its own writers write, so the seeds follow the formats as they change:
//   fuzz_seed_corpus OUT_DIR
// The level data file is cut into one file a level (the whole file is too large for a seed);
// saves and preferences are written by the game's savers; content is copied from the assets;
// the services' files are written from the shipped settings and the defaults.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/level_data.h"
#include "data/save_game_file.h"
#include "engine/base/files.h"
#include "engine/platform/preferences.h"
#include "engine/platform/resources.h"
#include "fuzz_support.h"
#include "services/google_my_configs.h"
#include "services/my_remote_config_manager.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Every .json file of an assets folder (not its subfolders) into a corpus folder.
void CopyAssets(const fs::path& assets, const char* folder, const fs::path& corpus) {
  fs::create_directories(corpus);
  for (const auto& entry : fs::directory_iterator(assets / folder))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      fs::copy_file(entry.path(),
                    corpus / (std::string(folder) == "."
                                  ? entry.path().filename()
                                  : fs::path(std::string(folder) + "_" + entry.path().filename().string())),
                    fs::copy_options::overwrite_existing);
}

void LevelSeeds(const fs::path& assets, const fs::path& out) {
  const auto text = engine::Files::ReadAllText((assets / "MainGame/data.json").string());
  if (!text) throw std::runtime_error("the shipped level data file is missing");
  const quillbox::JsAllDataLevel all = quillbox::LevelDataFile::Parse(*text, "MainGame/data.json");
  for (size_t i = 0; i < all.data.size(); ++i) {
    const std::string one = quillbox::LevelDataFile::Write(quillbox::JsAllDataLevel({all.data[i]}));
    char name[32];
    std::snprintf(name, sizeof name, "level_%03zu.json", i);
    for (const char* target : {"level_data_text", "level_data_tree"}) WriteText(out / target / name, one);
  }
}

void SaveSeeds(const fs::path& out) {
  using namespace quillbox;
  SaveGameData fresh("0.1.0");
  WriteText(out / "save_game/new.bin", SaveGameFile::ToText(fresh));

  SaveGameData played("0.1.0");
  played.SetHighScore(1234);
  played.Energy = 560;
  played.player.UpdateDataWaponUnlock(TypeWapons::SWORD_WOOD, TypeDameUpgrade::Dame_2);
  played.AddWaponUnlock(TypeWapons::SWORD_METAL, TypeDameUpgrade::Dame_1);
  played.AddSpecialItem(TypeSpecialItem::Add_5_Live);
  played.AddSpecialItem(TypeSpecialItem::Throught);
  played.AddSpecialItemPlayerUse({TypeSpecialItem::Throught});
  played.timeSpinDailyReward.value = 133500000000000000LL;
  played.SetMaxCurrentLevel(27);
  played.SetMaxMapUnlock(TypeMap::Map_2);
  WriteText(out / "save_game/played.bin", SaveGameFile::ToText(played));
}

// The preferences the game keeps, written by PlayerPrefs itself.
void PreferenceSeeds(const fs::path& out) {
  const fs::path folder = out / "preferences.tmp";
  fs::create_directories(folder);
  engine::Files::SetPersistentDataPath(folder.string());
  engine::PlayerPrefs::Reload();
  engine::PlayerPrefs::SetInt("IsFirst", 1);
  engine::PlayerPrefs::SetInt("sound_on", 1);
  engine::PlayerPrefs::SetInt("music_on", 0);
  engine::PlayerPrefs::SetInt("COUNT_TO_SHOW_ADS", 2);
  engine::PlayerPrefs::SetFloat("volume", 0.75f);
  engine::PlayerPrefs::SetString("last_scene", "MainGame");
  if (!engine::PlayerPrefs::Save()) throw std::runtime_error("the preferences could not be written");
  fs::create_directories(out / "preferences");
  fs::copy_file(folder / engine::PlayerPrefs::kFileName, out / "preferences/prefs.json",
                fs::copy_options::overwrite_existing);
  fs::remove_all(folder);
}

// One line of each kind of event the script format has.
void InputScriptSeeds(const fs::path& out) {
  WriteText(out / "input_script/every_event.txt",
            "# every kind of event\n"
            "1 press Jump\n12 release Jump\n20 press Hold\n40 release Hold\n41 press Fire1\n"
            "50 key down Space\n55 key up Space\n60 key down A\n61 key up A\n"
            "70 click Canvas/Pause\n80 click default\n90 tap 640 360\n"
            "100 focus lost\n110 focus gained\n120 background\n130 foreground\n");
  WriteText(out / "input_script/jumps.txt", "\n30 press Jump\n31 release Jump\n  \n45 press Jump\n60 release Jump\n");
}

// The services settings as shipped, and with a default of every kind, a bad one and one listed
// twice.
void ServicesSettingsSeeds(const fs::path& assets, const fs::path& out) {
  using namespace quillbox;
  const fs::path folder = out / "google_my_configs";
  fs::create_directories(folder);
  fs::copy_file(assets / "tables/GoogleMyConfigs.json", folder / "GoogleMyConfigs.json");
  auto configs = engine::Resources::Require<GoogleMyConfigs>(GoogleMyConfigs::ASSET_NAME);
  GoogleMyConfigs every = *configs;
  const auto key = KeyRemoteConfig::quillboxTrek_maxTimeToShowAds;
  every.listRemoteConfig = {{key, TypeVarible::INT, "3"},     {key, TypeVarible::FLOAT, "2"},
                            {key, TypeVarible::BOOL, "true"}, {key, TypeVarible::STRING, "text"},
                            {key, TypeVarible::INT, "2.5"},   {static_cast<KeyRemoteConfig>(7), TypeVarible::INT, "1"}};
  WriteText(folder / "every_kind.json", engine::ToJson(every).dump(2));
}

// Remote values: the shipped defaults and the test ones as a file, as numbers and as text.
void RemoteConfigSeeds(const fs::path& out) {
  using namespace quillbox;
  RemoteDefaults defaults = MyRemoteConfigManager::GetDefaultConfig();
  for (const auto& [key, value] :
       engine::Resources::Require<GoogleMyConfigs>(GoogleMyConfigs::ASSET_NAME)->defaultsRemoteConfig())
    defaults[key] = value;
  engine::Json values = engine::Json::object(), texts = engine::Json::object();
  for (const auto& [key, value] : defaults)
    std::visit(
        [&, k = key](const auto& v) {
          values[k] = v;
          texts[k] = values[k].is_string() ? values[k] : engine::Json(values[k].dump());
        },
        value);
  WriteText(out / "remote_config/defaults.json", values.dump(2));
  WriteText(out / "remote_config/as_text.json", texts.dump(2));
}

// The ads settings file with every key, at the defaults and in each mode.
void AdsSettingsSeeds(const fs::path& out) {
  for (auto mode : {engine::AdFillMode::Fill, engine::AdFillMode::NoFill, engine::AdFillMode::Slow}) {
    engine::LocalAdsSettings s;
    s.mode = mode;
    WriteText(out / "ads_settings" / (std::string(engine::LocalAdsSettings::ModeName(mode)) + ".json"),
              fuzzing::AdsSettingsFile(s).dump(2));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path assets = QB_FUZZ_ASSETS_DIR;
  try {
    engine::Files::SetDataPath(assets.string());
    fs::remove_all(out);
    LevelSeeds(assets, out);
    SaveSeeds(out);
    PreferenceSeeds(out);
    InputScriptSeeds(out);
    ServicesSettingsSeeds(assets, out);
    RemoteConfigSeeds(out);
    AdsSettingsSeeds(out);
    for (const char* folder : {"Items", "prefabs", "scenes"}) CopyAssets(assets, folder, out / "template_asset");
    CopyAssets(assets, "anim", out / "animator_controller");
    CopyAssets(assets / "anim", "clips", out / "animation_clip");
    for (const char* table : {"DataBossAsset", "DataSpecialItem", "DataTemplatesObject", "DataWaponsAsset"}) {
      fs::create_directories(out / ("table_" + std::string(table)));
      fs::copy_file(assets / "tables" / (std::string(table) + ".json"),
                    out / ("table_" + std::string(table)) / (std::string(table) + ".json"));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzz_seed_corpus: %s\n", e.what());
    return 1;
  }
  return 0;
}
