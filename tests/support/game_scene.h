#pragma once
// Opening the real game scene in a headless world, as the run tests and benches do it.

#include <string>
#include <utility>

#include "data/data_manager.h"
#include "data/level_data.h"
#include "engine/base/files.h"
#include "engine/platform/preferences.h"
#include "engine/render/screen.h"
#include "gameplay/manager_ui.h"
#include "gameplay/scene_managers.h"

namespace testing_support {

// Flat ground from x = -8 to 8 at height -4: a level the character crosses on its own.
inline quillbox::JsLevelData FlatLevel(std::string name) {
  quillbox::JsLevelData level;
  level.name = std::move(name);
  for (int x = -8; x <= 8; ++x) {
    quillbox::JsItemData ground;
    ground.type = quillbox::TypeItem::Ground;
    ground.localPosition = {static_cast<float>(x), -4, 0};
    level.listItem.push_back(ground);
  }
  return level;
}

// Forgets the single instances and scene switcher an earlier scene left, at the landscape screen
// the game is laid out for, with the how-to-play screen already seen.
inline void ResetForGameScene() {
  engine::Screen::SetSize(1280, 720);
  quillbox::SceneManagers::ResetForTests();
  quillbox::DataManager::SetInstance(nullptr);
  quillbox::ManagerUI::SetInstance(nullptr);
  engine::PlayerPrefs::SetInt(quillbox::ManagerUI::FIRST_LAUNCH_KEY, 1);
}

// Writes `levels` as "levels.json" in `folder` and makes it the level file the game loads.
// Empty when the file could not be written.
inline std::string UseLevelFile(const std::string& folder, const quillbox::JsAllDataLevel& levels) {
  const std::string file = engine::Files::Combine(folder, "levels.json");
  if (!engine::Files::WriteAllTextAtomic(file, quillbox::LevelDataFile::Write(levels))) return {};
  quillbox::LevelDataFile::SetOverrideFile(file);
  return file;
}

}  // namespace testing_support
