// Loading the level data file as the program does before a run: read from the disk, parsed and
// checked once, whether at start-up or from the start scene (budget: 1,000 levels in under
// 50 ms, 10,000 in under 500 ms, and the time grows no faster than the file).

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "data/data_manager.h"
#include "data/level_data.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "support/headless_world.h"

namespace {

using quillbox::JsAllDataLevel;
using quillbox::JsAnimatorPosition;
using quillbox::JsItemData;
using quillbox::JsLevelData;
using quillbox::TypeItem;

// Levels like the editor writes them: grounds, stars in rows, obstacles, now and then a moving
// block, a hammer, a special-item carrier and a boss, with positions that print as long floats.
std::string GenerateLevelFile(int levelCount) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> x(-8.4f, 8.4f), y(-4.0f, 4.0f);
  std::vector<JsLevelData> levels;
  levels.reserve(static_cast<size_t>(levelCount));
  for (int i = 0; i < levelCount; ++i) {
    std::vector<JsItemData> items;
    auto add = [&](TypeItem type) -> JsItemData& {
      JsItemData& item = items.emplace_back();
      item.type = type;
      item.localPosition = {x(random), y(random), 0};
      item.animatorPosition = JsAnimatorPosition{};
      return item;
    };
    for (int g = 0; g < 3; ++g) add(TypeItem::Ground).localScale = {2.5f, 1, 1};
    for (int s = 0; s < 6; ++s) add(TypeItem::Star);
    add(TypeItem::Thorns);
    add(TypeItem::Barrier);
    add(TypeItem::Bird);
    if (i % 3 == 0) {
      add(TypeItem::BarrierMove).animatorPosition =
          JsAnimatorPosition{quillbox::TypeMoveTransform::Move_Horizontal_To_Right, true, 3.2f, 1.7f, i % 2 == 0};
    }
    if (i % 5 == 0) add(TypeItem::Rope_Hammer).localRotation = engine::Quaternion::AngleZ(35);
    if (i % 7 == 0) add(TypeItem::Special_Item).typeSpecialItem = quillbox::TypeSpecialItem::Throught;
    if (i % 4 == 0) add(TypeItem::Live);
    JsLevelData& level = levels.emplace_back("Level_" + std::to_string(i), std::move(items), i % 15 == 14 ? 40 : 0);
    if (i % 15 == 14) level.typeBoss = quillbox::TypeBoss::Boss1_Normal;
  }
  return quillbox::LevelDataFile::Write(JsAllDataLevel(std::move(levels)));
}

// The file the program is given with --levels, written once per size.
class LevelFile {
 public:
  explicit LevelFile(int levels) : text_(GenerateLevelFile(levels)) {
    const std::string file = engine::Files::Combine(dir_.path(), "levels.json");
    engine::Files::WriteAllTextAtomic(file, text_);
    quillbox::LevelDataFile::SetOverrideFile(file);
  }
  ~LevelFile() { quillbox::LevelDataFile::SetOverrideFile({}); }
  LevelFile(const LevelFile&) = delete;
  LevelFile& operator=(const LevelFile&) = delete;
  size_t size() const { return text_.size(); }

 private:
  testing_support::TempDataDir dir_;
  std::string text_;
};

void Report(benchmark::State& state, const LevelFile& file, size_t levels) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
  state.counters["levels"] = static_cast<double>(levels);
  state.counters["file_kB"] = static_cast<double>(file.size()) / 1024.0;
}

// Reading and parsing the file: what one load costs.
void BM_LoadLevelFile(benchmark::State& state) {
  const LevelFile file(static_cast<int>(state.range(0)));
  size_t levels = 0;
  for (auto _ : state) {
    JsAllDataLevel loaded = quillbox::LevelDataFile::Load("MainGame/data.json");
    levels = loaded.data.size();
    benchmark::DoNotOptimize(loaded);
  }
  Report(state, file, levels);
}
BENCHMARK(BM_LoadLevelFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the program does from start-up to a prepared run: the run state checks the file when it
// is created and loads the levels when the run is prepared. Costs one load: the file is parsed
// once.
void BM_StartUpToPreparedRun(benchmark::State& state) {
  const LevelFile file(static_cast<int>(state.range(0)));
  engine::Debug::SetMuted(true);
  size_t levels = 0;
  std::unique_ptr<testing_support::TempDataDir> data;
  std::unique_ptr<testing_support::HeadlessWorld> w;
  for (auto _ : state) {
    state.PauseTiming();
    w.reset();
    data.reset();
    quillbox::DataManager::SetInstance(nullptr);
    data = std::make_unique<testing_support::TempDataDir>();
    w = std::make_unique<testing_support::HeadlessWorld>();
    state.ResumeTiming();
    auto* manager = (*w)->CreateGameObject("DataManager")->AddComponent<quillbox::DataManager>();
    manager->PrepareData();
    levels = manager->ListLevels().size();
  }
  w.reset();
  quillbox::DataManager::SetInstance(nullptr);
  Report(state, file, levels);
}
BENCHMARK(BM_StartUpToPreparedRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// For comparison: the same file through a Json tree first (engine::FromJson), the way the
// smaller files of the game are read.
void BM_TreeReader1000Levels(benchmark::State& state) {
  const std::string text = GenerateLevelFile(1000);
  for (auto _ : state) {
    auto parsed = engine::FromJson<JsAllDataLevel>(engine::ParseJson(text, "generated.json"), "generated.json");
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_TreeReader1000Levels)->Unit(benchmark::kMillisecond);

// What the editor does when it saves the same file.
void BM_Write1000Levels(benchmark::State& state) {
  const JsAllDataLevel levels = quillbox::LevelDataFile::Parse(GenerateLevelFile(1000), "generated.json");
  for (auto _ : state) benchmark::DoNotOptimize(quillbox::LevelDataFile::Write(levels));
}
BENCHMARK(BM_Write1000Levels)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Files::SetDataPath(QB_ASSETS_DIR);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
