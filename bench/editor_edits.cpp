// The level editor's edits on a small and a large level file: one edit (an object placed in the
// level in the scene) and its undo, the edit alone, the memory 200 undo steps hold, and the
// write of the unsaved-edits file (for a large list it waits up to a second and runs beside the
// edits, not in them). The large file is the shipped one repeated to 10,000 levels, as
// `bench/make_levels.py --levels 10000` writes it. Goal: an edit on 10,000 levels costs at most
// twice the same edit on the shipped file, and a step's memory follows the edit, not the file.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/application.h"
#include "data/data_templates_object.h"
#include "data/level_data.h"
#include "editor/edit_history.h"
#include "editor/tool_create_level.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/resources.h"
#include "support/headless_world.h"

namespace {

using quillbox::EditHistory;
using quillbox::JsAllDataLevel;
using quillbox::JsItemData;
using quillbox::JsLevelData;
using quillbox::LevelDataFile;
using quillbox::ToolCreateLevel;

// The shipped levels repeated to `count` (0: the shipped file as it is).
std::string LevelFileText(int count) {
  const auto shipped = engine::Resources::LoadText("MainGame/data.json");
  if (!shipped) throw std::runtime_error("the shipped level file is missing");
  if (count == 0) return *shipped;
  const JsAllDataLevel levels = LevelDataFile::Parse(*shipped, "shipped");
  JsAllDataLevel out;
  for (int i = 0; i < count; ++i) out.data.push_back(levels.data[static_cast<size_t>(i) % levels.data.size()]);
  return LevelDataFile::Write(out);
}

// Resident memory with what was freed given back first (a large write's buffers are not kept).
double ResidentMegabytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// An editor over a level file in a fresh folder, level 3 in the scene.
class EditorOnFile {
 public:
  explicit EditorOnFile(int levels) {
    engine::Debug::SetMuted(true);
    const std::string file = engine::Files::Combine(dir_.path(), "levels.json");
    engine::Files::WriteAllTextAtomic(file, LevelFileText(levels));
    ToolCreateLevel::InAuthoring() = true;
    ToolCreateLevel::LevelFileOverride() = file;
    tool = w_->CreateGameObject("LevelEditor")->AddComponent<ToolCreateLevel>();
    tool->dataTemplates = engine::Asset<quillbox::DataTemplatesObject>::Load("tables/DataTemplatesObject");
    tool->LoadJson();
    history = std::make_unique<EditHistory>(*tool);
    history->SetInFile(tool->listLevel);
    history->Edit([&] { tool->LoadLevelToScene(2); });
  }
  ~EditorOnFile() {
    ToolCreateLevel::InAuthoring() = false;
    ToolCreateLevel::LevelFileOverride().clear();
  }
  EditorOnFile(const EditorOnFile&) = delete;
  EditorOnFile& operator=(const EditorOnFile&) = delete;

  void PlaceStar(float x) {
    history->Edit([&] {
      JsItemData star;
      star.localPosition = {x, 1, 0};
      tool->CreateItem(star);
    });
  }

  ToolCreateLevel* tool = nullptr;
  std::unique_ptr<EditHistory> history;

 private:
  testing_support::TempDataDir dir_;
  testing_support::HeadlessWorld w_;
};

void Label(benchmark::State& state, const EditorOnFile& editor) {
  state.counters["levels"] = static_cast<double>(editor.tool->listLevel.size());
}

void BM_EditAndUndo(benchmark::State& state) {
  EditorOnFile editor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    editor.PlaceStar(1);
    editor.history->Undo();
  }
  Label(state, editor);
}
BENCHMARK(BM_EditAndUndo)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Edit(benchmark::State& state) {
  EditorOnFile editor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    editor.PlaceStar(1);
    state.PauseTiming();
    editor.history->Undo();
    state.ResumeTiming();
  }
  Label(state, editor);
}
BENCHMARK(BM_Edit)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// Resident memory added by 200 edits, each kept as an undo step (the most kept).
void BM_MemoryOf200UndoSteps(benchmark::State& state) {
  for (auto _ : state) {
    EditorOnFile editor(static_cast<int>(state.range(0)));
    // The first edit writes the unsaved-edits file (the whole list) at once: its buffers are
    // not the steps'.
    editor.PlaceStar(-8);
    const double before = ResidentMegabytes();
    for (int i = 1; i < 200; ++i) editor.PlaceStar(static_cast<float>(i % 16) - 8);
    const double after = ResidentMegabytes();
    state.counters["undo_steps"] = static_cast<double>(editor.history->undo().size());
    state.counters["MB_199_steps"] = after - before;
    state.counters["kB_per_step"] = (after - before) * 1024.0 / 199.0;
    Label(state, editor);
  }
}
BENCHMARK(BM_MemoryOf200UndoSteps)->Arg(0)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The unsaved-edits file written whole: after every edit for the shipped file, at most once a
// second for 10,000 levels.
void BM_WriteUnsavedEdits(benchmark::State& state) {
  EditorOnFile editor(static_cast<int>(state.range(0)));
  editor.PlaceStar(1);
  for (auto _ : state) {
    editor.history->KeepUnsaved();
    editor.history->FlushUnsaved(true);
  }
  Label(state, editor);
}
BENCHMARK(BM_WriteUnsavedEdits)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Files::SetDataPath(QB_ASSETS_DIR);
  quillbox::RegisterGame();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
