// Loading the level data file as the program does before a run: read from the disk, parsed and
// checked once, whether at start-up or from the start scene (budget: 1,000 levels in under
// 50 ms, 10,000 in under 500 ms, and the time grows no faster than the file), with levels of the
// shipped size. In process: the budget itself is timed as a whole process by bench/whole_runs.py
// (see bench/README.md).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/data_manager.h"
#include "data/level_data.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "scaled_levels.h"
#include "support/headless_world.h"

namespace {

using quillbox::JsAllDataLevel;

// The file the program is given with --levels: the shipped levels repeated, so each level is of
// the shipped size (about 5.9 kB as the editor writes it), written once per count.
using LevelFile = ScaledLevels;

void Report(benchmark::State& state, const LevelFile& file, size_t levels) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
  state.counters["levels"] = static_cast<double>(levels);
  state.counters["file_kB"] = static_cast<double>(file.size()) / 1024.0;
}

// Reading and parsing the file: what one load costs.
void BM_LoadLevelFile(benchmark::State& state) {
  const LevelFile file(static_cast<int>(state.range(0)), 1);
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
  const LevelFile file(static_cast<int>(state.range(0)), 1);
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
  const ScaledLevels file(1000, 1);
  for (auto _ : state) {
    auto parsed = engine::FromJson<JsAllDataLevel>(engine::ParseJson(file.text(), "levels.json"), "levels.json");
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_TreeReader1000Levels)->Unit(benchmark::kMillisecond);

// What the editor does when it saves the same file.
void BM_Write1000Levels(benchmark::State& state) {
  const ScaledLevels file(1000, 1);
  const JsAllDataLevel levels = quillbox::LevelDataFile::Load("MainGame/data.json");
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
