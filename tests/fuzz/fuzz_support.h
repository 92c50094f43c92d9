#pragma once
// What every fuzz target shares: the game's content and component types, a scratch folder for
// readers that take a file, and the check that aborts (so libFuzzer keeps the input) when a
// property does not hold.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/application.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/sdk/local_ads_sdk.h"
#include "engine/serialization/json.h"

namespace fuzzing {

// Called once from LLVMFuzzerInitialize: the built assets, every registered component type, and
// no log on the console (each rejected input would print its error).
inline void SetUpGame() {
  engine::Files::SetDataPath(QB_FUZZ_ASSETS_DIR);
  quillbox::RegisterGame();
  engine::Debug::SetMuted(true);
}

// A folder of this process for the files the readers open; in memory when the machine has
// /dev/shm, since the savers fsync every file.
inline const std::string& ScratchFolder() {
  // Never destroyed: the exit handler that removes the folder runs after static destructors.
  static const std::string& folder = *new std::string([] {
    namespace fs = std::filesystem;
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("quillbox-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return dir.string();
  }());
  return folder;
}

// Empties the scratch folder (a reader may have moved a damaged file aside).
inline void ClearScratchFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(ScratchFolder(), ec)) fs::remove_all(entry.path(), ec);
}

// Writes the input as a file of the scratch folder and returns its path.
inline std::string WriteScratchFile(const std::string& name, std::string_view text) {
  const std::string path = ScratchFolder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return path;
}

// A property of the reader failed for this input: say which, then abort.
[[noreturn]] inline void Fail(const std::string& what, const std::string& detail = {}) {
  std::fprintf(stderr, "\n*** fuzz property failed: %s\n%s\n", what.c_str(), detail.c_str());
  std::abort();
}

// Where two texts part, with a little of each around it.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t from = at < 60 ? 0 : at - 60;
  return "at byte " + std::to_string(at) + ":\n  " + a.substr(from, 120) + "\n  " + b.substr(from, 120);
}

// What reading the written file gives at best: items without movement settings are written
// with the default ones, as the file format says.
template <class Levels>
Levels AsWritten(Levels levels) {
  for (auto& level : levels.data)
    for (auto& item : level.listItem)
      if (!item.animatorPosition) item.animatorPosition.emplace();
  return levels;
}

// The ads settings file ("ads.json") that holds every one of `s`'s settings.
inline engine::Json AdsSettingsFile(const engine::LocalAdsSettings& s) {
  return {{"mode", engine::LocalAdsSettings::ModeName(s.mode)},
          {"loadSeconds", s.loadSeconds},
          {"slowLoadSeconds", s.slowLoadSeconds},
          {"interstitialSeconds", s.interstitialSeconds},
          {"rewardSeconds", s.rewardSeconds},
          {"rewardType", s.rewardType},
          {"rewardAmount", s.rewardAmount}};
}

inline std::string_view AsText(const std::uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing

// Every target sets the game up the same way before its first input.
#define QB_FUZZ_SET_UP_GAME                            \
  extern "C" int LLVMFuzzerInitialize(int*, char***) { \
    fuzzing::SetUpGame();                              \
    return 0;                                          \
  }
