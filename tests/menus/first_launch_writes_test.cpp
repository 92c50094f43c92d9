// A first launch stores its first preferences with one write, however many settings its first
// frame gives a value: the writes a frame asks for go to the background writer together.

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "engine/platform/background_writer.h"
#include "engine/platform/preferences.h"
#include "menus/start_fixture.h"

namespace quillbox::menus_test {
namespace {

TEST_F(StartSceneTest, AFirstLaunchWritesThePreferencesOnce) {
  engine::Files::SetPersistentDataPath(dir.path());
  engine::PlayerPrefs::Reload();
  std::mutex mutex;
  int prefsWrites = 0;
  engine::Files::SetWriteObserver([&](const std::string& path, std::string_view) {
    std::lock_guard lock(mutex);
    if (std::filesystem::path(path).filename() == engine::PlayerPrefs::kFileName) ++prefsWrites;
  });
  engine::BackgroundWriter::SetWriteAtOnce(false);
  Open();
  engine::BackgroundWriter::Flush();
  engine::BackgroundWriter::SetWriteAtOnce(true);
  engine::Files::SetWriteObserver(nullptr);
  EXPECT_EQ(prefsWrites, 1);
  engine::PlayerPrefs::Reload();  // what the next launch reads: every first value is there
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SoundManager::SOUND_ON_KEY, -1), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SoundManager::MUSIC_ON_KEY, -1), 1);
}

}  // namespace
}  // namespace quillbox::menus_test
