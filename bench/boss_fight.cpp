// Boss fights headless, with the built-in player: a whole run of the shipped levels up to its
// win, three boss fights included (budget: at least 1000 times faster than real time), and what
// a frame of a boss fight costs next to an ordinary running frame of the same run (budget: at
// most two ordinary frames).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/application.h"
#include "autoplay/auto_player.h"
#include "data/data_manager.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/platform/preferences.h"
#include "engine/render/screen.h"
#include "gameplay/manager.h"
#include "gameplay/manager_ui.h"
#include "gameplay/scene_managers.h"
#include "run_scene.h"
#include "support/headless_world.h"

namespace {

using Clock = std::chrono::steady_clock;
using quillbox::RunPhase;
constexpr float kDt = 1.0f / 60.0f;
// The seed of the run (QB_SEED=N plays another); every seed of scripts/boss_report.py ends
// with the winner.
const unsigned kSeed = std::getenv("QB_SEED") ? static_cast<unsigned>(std::atoi(std::getenv("QB_SEED"))) : 1;
constexpr int kFrameLimit = static_cast<int>(900.0f / kDt);

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// From the first frame to the winner's end of the run; "speedup" is game time over wall time.
void BM_WholeRunToTheWin(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<RunScene>(kDt, kSeed);
    state.ResumeTiming();
    const auto start = Clock::now();
    int frames = 0;
    while (frames < kFrameLimit && run->manager && run->manager->phase() != RunPhase::GameOver) {
      run->w.Step();
      ++frames;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["game_seconds"] = frames * kDt;
    state.counters["speedup"] = frames * kDt / wall;
    state.counters["won"] = run->manager && run->manager->isWinner() ? 1 : 0;
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WholeRunToTheWin)->Unit(benchmark::kMillisecond)->Iterations(3);

// The median frame while a boss fights against the median frame of running between levels.
void BM_BossFightFrame(benchmark::State& state) {
  for (auto _ : state) {
    RunScene run(kDt, kSeed);
    std::vector<double> fight, running;
    for (int i = 0; i < kFrameLimit && run.manager->phase() != RunPhase::GameOver; ++i) {
      const RunPhase before = run.manager->phase();
      const auto start = Clock::now();
      run.w.Step();
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      if (before == RunPhase::BossFight && run.manager->phase() == RunPhase::BossFight)
        fight.push_back(us);
      else if (before == RunPhase::Running && run.manager->phase() == RunPhase::Running)
        running.push_back(us);
    }
    state.counters["fight_frame_us"] = Median(fight);
    state.counters["running_frame_us"] = Median(running);
    state.counters["ratio"] = Median(running) > 0 ? Median(fight) / Median(running) : 0;
    state.counters["fight_frames"] = static_cast<double>(fight.size());
  }
}
BENCHMARK(BM_BossFightFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  engine::Files::SetDataPath(QB_ASSETS_DIR);
  quillbox::RegisterGame();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
