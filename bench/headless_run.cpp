// How fast a headless run simulates the real game scene with the built-in player (budget: at
// least 500 times faster than real time), and what a frame that builds a level costs next to an
// ordinary frame (budget: at most two ordinary frames).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/application.h"
#include "data/data_manager.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/screen.h"
#include "gameplay/auto_player.h"
#include "gameplay/create_level.h"
#include "gameplay/manager.h"
#include "gameplay/manager_ui.h"
#include "gameplay/scene_managers.h"
#include "support/headless_world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

struct RunScene {
  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w{kDt};
  RunScene() {
    engine::Debug::SetMuted(true);
    engine::Screen::SetSize(1280, 720);
    quillbox::SceneManagers::ResetForTests();
    quillbox::DataManager::SetInstance(nullptr);
    quillbox::ManagerUI::SetInstance(nullptr);
    engine::PlayerPrefs::SetInt("IsFirst", 1);
    quillbox::SceneManagers::Initialize(w.world());
    w->AddSystem(std::make_unique<quillbox::AutoPlayer>(), {engine::FramePhase::PollInput});
    w.LoadScene("MainGame");
  }
  ~RunScene() { quillbox::SceneManagers::ResetForTests(); }
};

// Ten minutes of play per iteration; the counter "speedup" is game time over wall time.
void BM_TenMinutesOfPlay(benchmark::State& state) {
  const int frames = static_cast<int>(600.0f / kDt);
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<RunScene>();
    state.ResumeTiming();
    const auto start = Clock::now();
    run->w.Step(frames);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["speedup"] = 600.0 / wall;
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TenMinutesOfPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

// The median of frames that build a level against the median of the other frames.
void BM_LevelBuildFrame(benchmark::State& state) {
  for (auto _ : state) {
    RunScene run;
    auto* createLevel = run.w->FindObjectOfType<quillbox::CreateLevel>();
    std::vector<double> building, ordinary;
    for (int i = 0; i < 6000; ++i) {
      auto* newest = createLevel ? createLevel->CurrentLevelObject() : nullptr;
      const auto start = Clock::now();
      run.w.Step();
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      const bool built = createLevel && createLevel->CurrentLevelObject() != newest;
      (built ? building : ordinary).push_back(us);
    }
    auto median = [](std::vector<double> v) {
      if (v.empty()) return 0.0;
      std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
      return v[v.size() / 2];
    };
    state.counters["build_frame_us"] = median(building);
    state.counters["ordinary_frame_us"] = median(ordinary);
    state.counters["ratio"] = median(ordinary) > 0 ? median(building) / median(ordinary) : 0;
    state.counters["builds"] = static_cast<double>(building.size());
  }
}
BENCHMARK(BM_LevelBuildFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  engine::Files::SetDataPath(QB_ASSETS_DIR);
  quillbox::RegisterGame();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
