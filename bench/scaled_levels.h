#pragma once
// The shipped levels repeated to a given count, each star a given number of times (spread along
// x around where it stood), written to a file that runs then read as the program's --levels
// would: what bench/make_levels.py writes for whole-process runs, made in the benchmark.

#include <string>
#include <utility>
#include <vector>

#include "data/level_data.h"
#include "engine/base/files.h"
#include "engine/platform/resources.h"
#include "support/headless_world.h"

class ScaledLevels {
 public:
  ScaledLevels(int levels, int starCopies) {
    const auto shipped = engine::Resources::LoadText("MainGame/data.json");
    const quillbox::JsAllDataLevel source = quillbox::LevelDataFile::Parse(*shipped, "MainGame/data.json");
    quillbox::JsAllDataLevel scaled;
    for (int i = 0; i < levels; ++i) {
      const size_t at = static_cast<size_t>(i) % source.data.size();
      quillbox::JsLevelData level = source.data[at];
      if (static_cast<size_t>(i) >= source.data.size())
        level.name += "_" + std::to_string(static_cast<size_t>(i) / source.data.size());
      std::vector<quillbox::JsItemData> items;
      for (const quillbox::JsItemData& item : level.listItem) {
        const int copies = item.type == quillbox::TypeItem::Star ? starCopies : 1;
        for (int k = 0; k < copies; ++k) {
          quillbox::JsItemData copy = item;
          if (copies > 1) copy.localPosition.x += (static_cast<float>(k) - copies / 2.0f) * (0.9f / copies);
          items.push_back(copy);
        }
      }
      level.listItem = std::move(items);
      scaled.data.push_back(std::move(level));
    }
    text_ = quillbox::LevelDataFile::Write(scaled);
    file_ = engine::Files::Combine(dir_.path(), "levels.json");
    engine::Files::WriteAllTextAtomic(file_, text_);
    Use();
  }
  // Makes these the levels the next run reads (the last made are, until then).
  void Use() const { quillbox::LevelDataFile::SetOverrideFile(file_); }
  ~ScaledLevels() { quillbox::LevelDataFile::SetOverrideFile({}); }
  ScaledLevels(const ScaledLevels&) = delete;
  ScaledLevels& operator=(const ScaledLevels&) = delete;
  size_t size() const { return text_.size(); }
  const std::string& text() const { return text_; }

 private:
  testing_support::TempDataDir dir_;
  std::string file_;
  std::string text_;
};
