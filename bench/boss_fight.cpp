// Boss fights headless, with the built-in player: a whole run of the shipped levels up to its
// win, three boss fights included (budget: at least 1000 times faster than real time), and what
// a frame of a boss fight costs next to an ordinary running frame of the same run (budget: at
// most 1.3 running frames, and the frames after a boss dies count as fight frames).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/application.h"
#include "autoplay/auto_player.h"
#include "box2d_screen.h"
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
// "no_player_speedup" leaves out the built-in player's own work (until the run can be replayed
// from its recorded input, the one way to time it without the player), and "no_player_ratio" is
// that run's wall time over bare Box2D stepping a typical screen for the same game time, side
// by side in each iteration (budget: at most 1).
void BM_WholeRunToTheWin(benchmark::State& state) {
  double wall = 0, player = 0, anchor = 0, game = 0;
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
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    player += run->autoPlayer->seconds();
    game += frames * kDt;
    state.counters["game_seconds"] = frames * kDt;
    state.counters["won"] = run->manager && run->manager->isWinner() ? 1 : 0;
    state.PauseTiming();
    run.reset();
    auto screen = std::make_unique<bench_screen::RawScreen>();
    const auto anchorStart = Clock::now();
    for (int i = 0; i < static_cast<int>(frames * kDt / bench_screen::kDt); ++i) screen->Step();
    anchor += std::chrono::duration<double>(Clock::now() - anchorStart).count();
    screen.reset();
    state.ResumeTiming();
  }
  state.counters["speedup"] = game / wall;
  state.counters["player_share"] = player / wall;
  state.counters["no_player_speedup"] = game / (wall - player);
  state.counters["anchor_speedup"] = game / anchor;
  state.counters["no_player_ratio"] = (wall - player) / anchor;
}
BENCHMARK(BM_WholeRunToTheWin)->Unit(benchmark::kMillisecond)->Iterations(3);

// The median frame while a boss fights, and while its bonus flies after it died, against the
// median frame of running between levels.
void BM_BossFightFrame(benchmark::State& state) {
  for (auto _ : state) {
    RunScene run(kDt, kSeed);
    std::vector<double> fight, afterBoss, running;
    for (int i = 0; i < kFrameLimit && run.manager->phase() != RunPhase::GameOver; ++i) {
      const RunPhase before = run.manager->phase();
      const auto start = Clock::now();
      run.w.Step();
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      if (before == RunPhase::BossFight && run.manager->phase() == RunPhase::BossFight)
        fight.push_back(us);
      else if (before == RunPhase::AfterBoss && run.manager->phase() == RunPhase::AfterBoss)
        afterBoss.push_back(us);
      else if (before == RunPhase::Running && run.manager->phase() == RunPhase::Running)
        running.push_back(us);
    }
    state.counters["fight_frame_us"] = Median(fight);
    state.counters["running_frame_us"] = Median(running);
    state.counters["ratio"] = Median(running) > 0 ? Median(fight) / Median(running) : 0;
    state.counters["fight_frames"] = static_cast<double>(fight.size());
    state.counters["after_boss_frame_us"] = Median(afterBoss);
    state.counters["after_boss_ratio"] = Median(running) > 0 ? Median(afterBoss) / Median(running) : 0;
  }
}
BENCHMARK(BM_BossFightFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  engine::Files::SetDataPath(QB_ASSETS_DIR);
  engine::PhysicsSettings::Project();  // the layer names, for the bare Box2D screen
  quillbox::RegisterGame();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
