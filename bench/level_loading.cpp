// Parsing and checking a level data file of 1,000 levels (budget: under 50 ms), the work
// DataManager::LoadLevels does before every run from the start scene.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "data/level_data.h"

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

void BM_ParseAndValidate1000Levels(benchmark::State& state) {
  const std::string text = GenerateLevelFile(1000);
  size_t levels = 0;
  for (auto _ : state) {
    JsAllDataLevel parsed = quillbox::LevelDataFile::Parse(text, "generated.json");
    levels = parsed.data.size();
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["levels"] = static_cast<double>(levels);
  state.counters["file_kB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_ParseAndValidate1000Levels)->Unit(benchmark::kMillisecond);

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

BENCHMARK_MAIN();
