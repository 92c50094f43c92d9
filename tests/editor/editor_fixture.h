/*
 * Builds levels in memory and gives a test a ToolCreateLevel component it can call directly. The
 * constructor turns on the tool's static authoring flag and points its static file override at
 * this fixture's folder before the component is created, and the destructor resets both. Two
 * fixtures must therefore not overlap, since the first one destroyed would clear the settings of
 * the other. SetLevels fills only the tool's list, while ReadFile and WriteFile work on the disk.
 */
#pragma once
// A level editor on an object of a headless world, over a level file in a fresh folder.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/data_templates_object.h"
#include "data/level_data.h"
#include "editor/tool_create_level.h"
#include "engine/base/files.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "support/game_scene.h"
#include "support/headless_world.h"

namespace editor_test {

// Binary mode keeps the bytes as stored, so line endings compare exactly. A file that cannot be
// opened reads as an empty string.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the caller goes on. Old contents are replaced.
  std::ofstream(path, std::ios::binary) << text;
}

// A level named `name` with `stars` stars, `lives` lives and flat ground.
inline quillbox::JsLevelData Level(const std::string& name, int stars = 0, int lives = 0, int bonus = 0) {
  quillbox::JsLevelData level = testing_support::FlatLevel(name);
  for (int i = 0; i < stars; ++i) {
    quillbox::JsItemData star;
    star.type = quillbox::TypeItem::Star;
    // Three stars stand at x -2, -1 and 0.
    star.localPosition = {static_cast<float>(i) - 2, -1.5f, 0};
    star.animatorPosition = quillbox::JsAnimatorPosition{};
    level.listItem.push_back(star);
  }
  for (int i = 0; i < lives; ++i) {
    quillbox::JsItemData live;
    live.type = quillbox::TypeItem::Live;
    live.localPosition = {static_cast<float>(i), 0.5f, 0};
    live.animatorPosition = quillbox::JsAnimatorPosition{};
    level.listItem.push_back(live);
  }
  for (auto& item : level.listItem) item.animatorPosition = quillbox::JsAnimatorPosition{};
  level.scoreBonus = bonus;
  return level;
}

class EditorFixture {
 public:
  EditorFixture() {
    quillbox::ToolCreateLevel::InAuthoring() = true;
    quillbox::ToolCreateLevel::LevelFileOverride() = file();
    object_ = w.world().CreateGameObject("LevelEditor");
    tool = object_->AddComponent<quillbox::ToolCreateLevel>();
    tool->dataTemplates = engine::Asset<quillbox::DataTemplatesObject>::Load("tables/DataTemplatesObject");
    tool->nameLevel = "Level";
  }
  ~EditorFixture() {
    quillbox::ToolCreateLevel::InAuthoring() = false;
    quillbox::ToolCreateLevel::LevelFileOverride().clear();
  }

  std::string file() const { return engine::Files::Combine(dir.path(), "data.json"); }
  void SetLevels(const std::vector<quillbox::JsLevelData>& levels) {
    tool->listLevel.clear();
    for (const auto& level : levels) tool->listLevel.push_back(std::make_shared<quillbox::JsLevelData>(level));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& level : tool->listLevel) names.push_back(level->name);
    return names;
  }

  // Declared before the world so that the folder outlives it: members are destroyed in reverse
  // order.
  testing_support::TempDataDir dir;
  testing_support::HeadlessWorld w;
  quillbox::ToolCreateLevel* tool = nullptr;

 private:
  engine::GameObject* object_ = nullptr;
};

}  // namespace editor_test
