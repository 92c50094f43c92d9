#include "app/save_soak.h"

#include <filesystem>
#include <string_view>

#include "data/data_manager.h"
#include "engine/base/files.h"
#include "engine/platform/preferences.h"
#include "engine/serialization/json.h"

namespace quillbox {

using engine::Files;
using engine::PlayerPrefs;

std::unique_ptr<SaveSoak> SaveSoak::Open(const std::string& journal) {
  std::FILE* file = std::fopen(journal.c_str(), "ab");
  if (!file) return nullptr;
  Files::SetWriteObserver([file](const std::string& path, std::string_view text) {
    engine::Json line{{"file", std::filesystem::path(path).filename().string()}, {"text", std::string(text)}};
    const std::string out = line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) + "\n";
    std::fwrite(out.data(), 1, out.size(), file);
    std::fflush(file);  // in the kernel before the write begins: a kill cannot lose it
  });
  return std::unique_ptr<SaveSoak>(new SaveSoak(file));
}

SaveSoak::~SaveSoak() {
  Files::SetWriteObserver(nullptr);
  std::fclose(journal_);
}

void SaveSoak::Run(engine::World&, engine::FramePhase, float) {
  // Only once the run state has read the save: writing before would reset it.
  if (DataManager* data = DataManager::Instance()) {
    data->saveGame.HighScore += 1;
    data->WriteSaveGame();
  }
  PlayerPrefs::SetInt(PREFS_KEY, PlayerPrefs::GetInt(PREFS_KEY) + 1);
  PlayerPrefs::Save();
}

}  // namespace quillbox
