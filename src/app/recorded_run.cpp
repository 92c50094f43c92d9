/*
 * Carries a run's starting conditions into a recording and back out again. RecordingOptions
 * gathers them as key and value pairs; for a replay, TakeOptionsFromRecording puts the settings
 * back into the command line, PrepareReplayDataFolder restores the start files, and
 * WarnAboutReplayDifferences reports a version or level file that does not match.
 * RecordedAutoPlayer adds what the built-in player does while the run goes on. The start files are
 * read at the moment of the call, so they must be gathered before the game writes to its data
 * folder.
 */
#include "app/recorded_run.h"

#include <cstdint>
#include <cstdio>
#include <regex>

#include "data/data_manager.h"
#include "data/game_version.h"
#include "data/level_data.h"
#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/sdk/local_ads_sdk.h"
#include "engine/serialization/fields.h"
#include "engine/serialization/json.h"
#include "engine/ui/ui_system.h"

namespace quillbox {

namespace {

// Returns true so that it can stand inside the chain of conditions in TakeOptionsFromRecording,
// which ends at the first refused option.
bool Refused(const char* option) {
  std::fprintf(stderr, "--replay: the recording decides %s; leave it out\n", option);
  return true;
}

// The list serves both directions: these files are recorded, and a replay ignores a recorded file
// under any other name.
constexpr const char* kStartFiles[] = {"data.bin", "prefs.json", "ads.json"};

// A start file as the game reads it: opened without blocking, a regular file within the saves'
// limit; anything else (missing, a FIFO, too big) counts as absent, as the game then starts afresh.
std::optional<std::string> DataFolderFile(const std::string& name) {
  const std::string path = engine::Files::Combine(engine::Files::persistentDataPath(), name);
  engine::OutsideRead read = engine::Files::ReadOutside(path, engine::Files::kSaveLimit);
  if (read.status != engine::OutsideRead::Status::Read) return std::nullopt;
  return std::move(read.text);
}

}  // namespace

// A missing file is kept as JSON null and an empty one as "", so a replay can tell the two apart:
// `ads.json null` against `ads.json ""`.
std::vector<std::pair<std::string, std::string>> RecordingStartFiles() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* name : kStartFiles) {
    const std::optional<std::string> text = DataFolderFile(name);
    const engine::Json value = text ? engine::Json(*text) : engine::Json(nullptr);
    // Compact, ASCII-only JSON escapes line breaks, so the whole file fits on one line of text.
    // Bytes that are not valid UTF-8 are replaced; by default the dump would throw on them.
    files.emplace_back("file",
                       std::string(name) + " " + value.dump(-1, ' ', true, engine::Json::error_handler_t::replace));
  }
  return files;
}

// Writes the recorded files only into a folder that has none of the start files, so a player's own
// save is never overwritten. Otherwise the folder stays as it is and each difference comes back as
// a warning for the caller.
std::vector<std::string> PrepareReplayDataFolder(const engine::RunRecording& recording) {
  // A name missing from the map was not recorded or could not be parsed, and is not compared; a
  // name with no text was recorded as absent.
  std::map<std::string, std::optional<std::string>> recorded;
  for (const auto& [key, value] : recording.options) {
    if (key != "file") continue;
    // The name ends at the first space: `prefs.json "{}"` gives the name prefs.json and the text
    // {}. Without a space the empty text fails to parse and the entry is skipped.
    const size_t space = value.find(' ');
    const std::string name = value.substr(0, space);
    if (std::find(std::begin(kStartFiles), std::end(kStartFiles), name) == std::end(kStartFiles)) continue;
    // With exceptions turned off, broken JSON gives a discarded value, which is neither a string
    // nor null and so drops out below.
    const engine::Json text =
        engine::Json::parse(space == std::string::npos ? "" : value.substr(space + 1), nullptr, false);
    if (text.is_string())
      recorded[name] = text.get<std::string>();
    else if (text.is_null())
      recorded[name] = std::nullopt;
  }
  // Settled before the loop writes anything; tested inside it, the first restored file would make
  // the folder look used and the others would not be written.
  bool fresh = true;
  for (const char* name : kStartFiles) fresh = fresh && !DataFolderFile(name);
  std::vector<std::string> warnings;
  for (const auto& [name, text] : recorded) {
    if (fresh && text) {
      engine::Files::CreateDirectories(engine::Files::persistentDataPath());
      engine::Files::WriteAllTextAtomic(engine::Files::Combine(engine::Files::persistentDataPath(), name), *text);
    } else if (!fresh && DataFolderFile(name) != text) {
      warnings.push_back("Replay in a data folder whose " + name +
                         " is not the recording's (it is left as it is): the run may play differently");
    }
  }
  return warnings;
}

std::vector<std::pair<std::string, std::string>> RecordingOptions(const CommandLine& options,
                                                                  const RecordedOptions& run) {
  // Defaults are written out, such as the scene Start, so a replay does not depend on what a
  // left-out option means. The ads mode comes from the settings in force at this call, not from
  // the option's text.
  std::vector<std::pair<std::string, std::string>> kept = {
      {"version", std::string(kGameVersion)},
      {"seed", std::to_string(run.seed)},
      {"window", std::to_string(options.windowWidth) + "x" + std::to_string(options.windowHeight)},
      {"screen", std::to_string(run.screenWidth) + "x" + std::to_string(run.screenHeight)},
      {"scene", options.scene.empty() ? "Start" : options.scene},
      {"levels", LevelFileHash()},
      {"now", run.now},
      {"autoplay", options.autoplay ? "yes" : "no"},
      {"editor", options.editor ? "yes" : "no"},
      {"ads", engine::LocalAdsSettings::ModeName(engine::LocalAdsSdk::DefaultSettings().mode)},
  };
  for (auto& file : RecordingStartFiles()) kept.push_back(std::move(file));
  return kept;
}

// Nothing is stored in `options` until the last check has passed, so a refusal leaves them
// untouched. --levels and --data-dir are not refused, since the recording holds only a hash of the
// level file and no folder.
std::optional<int> TakeOptionsFromRecording(const engine::RunRecording& recording, CommandLine& options) {
  if ((options.seed && Refused("--seed")) || (options.now && Refused("--now")) ||
      (!options.scene.empty() && Refused("--scene")) || (!options.input.empty() && Refused("--input")) ||
      (options.autoplay && Refused("--autoplay")) || (options.editor && Refused("--editor")) ||
      (options.fixedDt && Refused("--fixed-dt (every frame's step)")) || (options.windowGiven && Refused("--window")) ||
      (!options.ads.empty() && Refused("--ads")))
    return 2;
  if (!options.record.empty()) {
    std::fprintf(stderr, "--record: a replay is a recording already; copy the file instead\n");
    return 2;
  }
  const auto need = [&](const char* key) -> std::optional<std::string> {
    auto value = recording.Option(key);
    if (!value) std::fprintf(stderr, "--replay %s: the recording has no '%s'\n", options.replay.c_str(), key);
    return value;
  };
  // The four are looked up before any is tested, so one attempt names every missing key.
  const auto seed = need("seed"), window = need("window"), scene = need("scene"), now = need("now");
  if (!seed || !window || !scene || !now) return 2;
  std::smatch m;
  const bool sizeForm = std::regex_match(*window, m, std::regex(R"((\d{2,5})x(\d{2,5}))"));
  const auto when = engine::Clock::ParseUtc(*now);
  const bool plainScene = std::regex_match(*scene, std::regex(R"([A-Za-z0-9_\-]+)"));
  if (!std::regex_match(*seed, std::regex(R"(\d{1,20})")) || !sizeForm || !when || !plainScene) {
    std::fprintf(stderr, "--replay %s: its seed, window, scene or wall clock cannot be read\n", options.replay.c_str());
    return 2;
  }
  options.seed = std::stoull(*seed);
  options.windowWidth = std::stoi(m[1]);
  options.windowHeight = std::stoi(m[2]);
  options.scene = *scene;
  options.now = when;
  // An absent key compares unequal to "yes", so a recording without it replays with the option
  // off.
  options.editor = recording.Option("editor") == "yes";
  options.autoplay = recording.Option("autoplay") == "yes";
  if (auto ads = recording.Option("ads")) options.ads = *ads;
  return std::nullopt;
}

// Differences here do not stop the replay. A key that is absent becomes "unknown", which matches
// neither a version nor a hash and so warns as well.
void WarnAboutReplayDifferences(const engine::RunRecording& recording) {
  const std::string version = recording.Option("version").value_or("unknown");
  if (version != kGameVersion)
    engine::Debug::LogWarning("Replay of a run recorded by version " + version + " on version " +
                              std::string(kGameVersion) + ": it may play differently");
  const std::string levels = recording.Option("levels").value_or("unknown");
  if (levels != LevelFileHash())
    engine::Debug::LogWarning("Replay of a run recorded on another level file (" + levels + ", this one " +
                              LevelFileHash() + "): it may play differently; --levels FILE names the recorded one");
}

// Hashes the level file's text as 16 hexadecimal digits; one changed byte is enough to give
// another value. An unreadable file gives a word instead of an error, so a recording can still be
// made.
std::string LevelFileHash() {
  std::string text;
  try {
    text = LevelDataFile::Read(std::string("MainGame/") + DataManager::DATA_FILE_NAME).text;
  } catch (const engine::FieldError&) {
    return "unreadable";
  }
  // FNV-1a: short, and the same on every platform.
  std::uint64_t hash = 14695981039346656037ULL;
  // The bytes must be unsigned: as a signed char, 0xE9 would widen to a number with its upper bits
  // set and change the hash on some platforms. The multiplication wraps at 64 bits, as the
  // algorithm intends.
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  // Sixteen digits and the closing zero; the format pads short values with zeros.
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

RecordedAutoPlayer::RecordedAutoPlayer(std::unique_ptr<engine::EngineSystem> player, engine::RunRecorder& recorder)
    : player_(std::move(player)), recorder_(recorder) {}

// Listens to the input only while the wrapped player runs, so presses made outside this call are
// not recorded here as its own.
void RecordedAutoPlayer::Run(engine::World& world, engine::FramePhase phase, float dt) {
  const int frame = world.time().frameCount;
  world.input().SetButtonObserver([this, frame](std::string_view button, int source, bool down) {
    recorder_.Press(frame, down, std::string(button), source);
  });
  // A popup's button pressed by the player is a tap of the interface's own pointer.
  world.input().SetPointerObserver([this, frame](const engine::PointerEvent& e) {
    // Only the press of the script pointer counts, so its release does not add a second tap.
    if (e.kind == engine::PointerEvent::Kind::Down && e.pointerId == engine::UiSystem::kScriptPointer)
      recorder_.Tap(frame, e.position.x, e.position.y);
  });
  player_->Run(world, phase, dt);
  // The callbacks hold `this` and the current frame number; left in place, they would record later
  // input under an old frame.
  world.input().SetButtonObserver(nullptr);
  world.input().SetPointerObserver(nullptr);
}

}  // namespace quillbox
