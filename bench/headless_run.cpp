// How fast a headless run simulates the real game scene with the built-in player, against bare
// Box2D stepping a typical screen (box2d_screen.h) for the same game time (budget: at least
// 1,000 times faster than real time), and what frames cost as levels are built, as the level
// file grows and as levels fill with stars:
// - a frame that builds a level costs at most two ordinary frames;
// - an ordinary frame costs the same with 45 levels in the file and with 10,000;
// - with 100 times the shipped stars per level, play still runs at least 100 times real time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "autoplay/auto_player.h"
#include "box2d_screen.h"
#include "data/data_manager.h"
#include "data/level_data.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/resources.h"
#include "engine/render/screen.h"
#include "gameplay/create_level.h"
#include "gameplay/manager.h"
#include "gameplay/manager_ui.h"
#include "gameplay/scene_managers.h"
#include "run_scene.h"
#include "scaled_levels.h"
#include "support/headless_world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Ten minutes of play against ten minutes of bare Box2D on one screen, side by side in each
// iteration; "speedup" is game time over wall time of all iterations, "ratio" the run's wall
// time over the anchor's.
void BM_TenMinutesOfPlay(benchmark::State& state) {
  constexpr double kGameSeconds = 600;
  double playWall = 0, anchorWall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<RunScene>(kDt);
    state.ResumeTiming();
    Clock::time_point start = Clock::now();
    run->w.Step(static_cast<int>(kGameSeconds / kDt));
    playWall += SecondsSince(start);
    state.PauseTiming();
    run.reset();
    auto anchor = std::make_unique<bench_screen::RawScreen>();
    start = Clock::now();
    for (int i = 0; i < static_cast<int>(kGameSeconds / bench_screen::kDt); ++i) anchor->Step();
    anchorWall += SecondsSince(start);
    anchor.reset();
    state.ResumeTiming();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["speedup"] = kGameSeconds * iterations / playWall;
  state.counters["anchor_speedup"] = kGameSeconds * iterations / anchorWall;
  state.counters["ratio"] = playWall / anchorWall;
}
BENCHMARK(BM_TenMinutesOfPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

// Wall times of each frame of `frames`, split into the frames of a level build and the others.
// A build's frames are the one that builds, the next two (what it made starts and meets its
// first physics step, which a frame shorter than the step may lack) and any after that while
// the level taken off the list is still being taken down; `afterBuild[k]` holds the frames k
// frames after a build.
struct FrameTimes {
  std::vector<double> ordinary;
  std::vector<std::vector<double>> afterBuild;
};
FrameTimes TimeFrames(RunScene& run, int frames) {
  FrameTimes times;
  auto* createLevel = run.w->FindObjectOfType<quillbox::CreateLevel>();
  int sinceBuild = -1;
  for (int i = 0; i < frames; ++i) {
    auto* newest = createLevel ? createLevel->CurrentLevelObject() : nullptr;
    const bool pending = createLevel && createLevel->HasPendingWork();
    const auto start = Clock::now();
    run.w.Step();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const bool built = createLevel && createLevel->CurrentLevelObject() != newest;
    if (built)
      sinceBuild = 0;
    else if (sinceBuild >= 0 && (pending || sinceBuild < 2))
      ++sinceBuild;
    else
      sinceBuild = -1;
    if (sinceBuild < 0) {
      times.ordinary.push_back(us);
      continue;
    }
    const auto k = static_cast<size_t>(sinceBuild);
    if (times.afterBuild.size() <= k) times.afterBuild.resize(k + 1);
    times.afterBuild[k].push_back(us);
  }
  return times;
}

// A build's frames against the other frames of runs with several seeds: "ratio" is the median
// of the frame that builds over the median of ordinary frames, "worst_ratio" the same for
// whichever of a build's frames costs most (budget: both at most 2), "spread_frames" how many
// frames a build's work takes. A frame position only the longest builds reach counts once
// kMinBuilds builds have it: the median of one or two frames is any frame's jitter.
void BM_LevelBuildFrame(benchmark::State& state) {
  constexpr unsigned kSeeds = 6;
  constexpr size_t kMinBuilds = 5;
  // The argument: copies of each star (1: the shipped levels; 100: a build far longer than the
  // run to the camera's next step, which the build must spread over those frames).
  std::unique_ptr<ScaledLevels> levels;
  if (state.range(0) > 1) levels = std::make_unique<ScaledLevels>(45, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FrameTimes t;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
      RunScene run(kDt, seed);
      FrameTimes one = TimeFrames(run, 6000);
      t.ordinary.insert(t.ordinary.end(), one.ordinary.begin(), one.ordinary.end());
      if (t.afterBuild.size() < one.afterBuild.size()) t.afterBuild.resize(one.afterBuild.size());
      for (size_t k = 0; k < one.afterBuild.size(); ++k)
        t.afterBuild[k].insert(t.afterBuild[k].end(), one.afterBuild[k].begin(), one.afterBuild[k].end());
    }
    const double ordinary = Median(t.ordinary);
    double worst = 0;
    size_t counted = 0, worstAt = 0;
    for (size_t k = 0; k < t.afterBuild.size(); ++k) {
      const auto& frames = t.afterBuild[k];
      if (frames.size() < kMinBuilds) continue;
      if (Median(frames) > worst) {
        worst = Median(frames);
        worstAt = k;
      }
      ++counted;
    }
    const double first = t.afterBuild.empty() ? 0.0 : Median(t.afterBuild.front());
    // The dearest single frame of any build, and the 99th percentile of all frames, over an
    // ordinary frame: a build finished in one frame shows here, whatever the medians say.
    double dearest = 0;
    std::vector<double> all = t.ordinary;
    for (const auto& frames : t.afterBuild) {
      for (double us : frames) dearest = std::max(dearest, us);
      all.insert(all.end(), frames.begin(), frames.end());
    }
    std::sort(all.begin(), all.end());
    const double p99 = all.empty() ? 0.0 : all[all.size() * 99 / 100];
    state.counters["dearest_ratio"] = ordinary > 0 ? dearest / ordinary : 0;
    state.counters["p99_ratio"] = ordinary > 0 ? p99 / ordinary : 0;
    state.counters["build_frame_us"] = first;
    state.counters["ordinary_frame_us"] = ordinary;
    state.counters["ratio"] = ordinary > 0 ? first / ordinary : 0;
    state.counters["worst_ratio"] = ordinary > 0 ? worst / ordinary : 0;
    state.counters["worst_frame"] = static_cast<double>(worstAt);  // frames after the build began
    state.counters["spread_frames"] = static_cast<double>(t.afterBuild.size());
    state.counters["counted_frames"] = static_cast<double>(counted);
    state.counters["builds"] = t.afterBuild.empty() ? 0.0 : static_cast<double>(t.afterBuild.front().size());
  }
}
BENCHMARK(BM_LevelBuildFrame)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// An ordinary frame with the shipped 45 levels and with 10,000: runs of each in turn, each
// count's median the median of its runs' (a single short run reads a machine still warming up).
void BM_OrdinaryFrameByLevelCount(benchmark::State& state) {
  constexpr int kRunsEach = 3;
  for (auto _ : state) {
    const ScaledLevels shipped(45, 1);
    const ScaledLevels many(10000, 1);
    std::vector<double> medians[2];
    for (int r = 0; r < kRunsEach; ++r) {
      for (int k = 0; k < 2; ++k) {
        (k == 0 ? shipped : many).Use();
        RunScene run(kDt);
        medians[k].push_back(Median(TimeFrames(run, 3000).ordinary));
      }
    }
    const double at45 = Median(medians[0]), at10000 = Median(medians[1]);
    state.counters["frame_us_45"] = at45;
    state.counters["frame_us_10000"] = at10000;
    state.counters["ratio"] = at45 > 0 ? at10000 / at45 : 0;
  }
}
BENCHMARK(BM_OrdinaryFrameByLevelCount)->Unit(benchmark::kMillisecond)->Iterations(1);

// A minute of play with 100 times the shipped stars in every level (budget: at least 100 times
// real time).
void BM_HundredTimesTheStars(benchmark::State& state) {
  constexpr double kGameSeconds = 60;
  ScaledLevels levels(45, 100);
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<RunScene>(kDt);
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    run->w.Step(static_cast<int>(kGameSeconds / kDt));
    wall += SecondsSince(start);
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["speedup"] = kGameSeconds * static_cast<double>(state.iterations()) / wall;
}
BENCHMARK(BM_HundredTimesTheStars)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  engine::Files::SetDataPath(QB_ASSETS_DIR);
  engine::PhysicsSettings::Project();  // the layer names, for the bare Box2D screen
  quillbox::RegisterGame();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
