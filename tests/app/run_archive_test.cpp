/*
 * Checks which recordings a new RunArchive leaves in its folder and which file name it picks for
 * its own run. The pruning happens in the constructor, so the tests prepare a folder, construct
 * the archive and look at what remains.
 */
#include "app/run_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/files.h"

namespace quillbox {
namespace {

namespace fs = std::filesystem;

class RunArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the tests' folders apart. The seed can repeat between runs, so
    // leftovers are removed before the folder is created.
    folder_ = fs::temp_directory_path() /
              ("qb-run-archive-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  void Make(const std::string& name, size_t bytes) { std::ofstream(folder_ / name) << std::string(bytes, 'x'); }
  std::vector<std::string> Left() const { return engine::Files::ListFiles(folder_.string()); }
  fs::path folder_;
};

TEST_F(RunArchiveTest, AFirstRunStartsTheNumbers) {
  const RunArchive archive((folder_ / "replays").string());
  EXPECT_EQ(fs::path(archive.path()).filename().string(), "run-000001.rec");
  EXPECT_TRUE(fs::is_directory(folder_ / "replays"));
}

TEST_F(RunArchiveTest, KeepsTheNewestFiveAndOlderOnesWithinTheBudget) {
  // Twelve runs, numbered with a gap; the newest four are big enough to fill the budget alone.
  for (int n = 1; n <= 12; ++n) {
    char name[32];
    // The twelfth file is numbered 40, so the expected 41 shows that the next number follows the
    // highest one and not the count of files, which would give 13.
    std::snprintf(name, sizeof name, "run-%06d.rec", n == 12 ? 40 : n);
    Make(name, n >= 9 ? RunArchive::kBudgetBytes / 3 : 100);
  }
  // A file that is not a recording must survive the pruning.
  Make("notes.txt", 10);
  const RunArchive archive(folder_.string());
  EXPECT_EQ(fs::path(archive.path()).filename().string(), "run-000041.rec");
  // The four newest (with this run's, five) whatever their size; nothing older fits.
  EXPECT_EQ(Left(), (std::vector<std::string>{"notes.txt", "run-000009.rec", "run-000010.rec", "run-000011.rec",
                                              "run-000040.rec"}));
}

TEST_F(RunArchiveTest, SmallRecordingsAreKeptUpToTen) {
  for (int n = 1; n <= 12; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "run-%06d.rec", n);
    Make(name, 1000);
  }
  const RunArchive archive(folder_.string());
  const std::vector<std::string> left = Left();
  // Of twelve small files, 1 to 3 go and 4 to 12 stay. The new run's own file does not exist yet,
  // but its place among the ten is already counted.
  ASSERT_EQ(left.size(), 9u);  // and this run's makes ten
  EXPECT_EQ(left.front(), "run-000004.rec");
  EXPECT_EQ(left.back(), "run-000012.rec");
}

}  // namespace
}  // namespace quillbox
