// Files that come from outside: whatever a name points at, reading ends at once with a message
// naming the file, appends stay in our own file and leave no torn line, and the trace says when
// it could not be written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;
using engine::OutsideRead;

// Gives each test its own folder, named after the process and the test, so that runs side by side
// do not meet.
class OutsideFiles : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("qb-outside-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // The error_code forms do not throw, so a missing "locked" entry does not stop the cleanup.
    // The permissions come first because a folder without them could not be emptied.
    std::error_code ec;
    fs::permissions(folder_ / "locked", fs::perms::owner_all, ec);
    fs::remove_all(folder_, ec);
  }
  std::string At(const std::string& name) const { return (folder_ / name).string(); }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // caller goes on.
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Get(const std::string& path) { return Files::ReadAllText(path).value_or("<missing>"); }

  fs::path folder_;
};

TEST_F(OutsideFiles, EveryOddFormIsRefusedAtOnceWithTheFileAndWhatItIs) {
  struct Case {
    const char* name;
    // An ASSERT inside one of these lambdas leaves only the lambda, not the test.
    std::function<void(const std::string&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
      {"folder", [](const std::string& p) { fs::create_directory(p); }, "a folder"},
      {"zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "a character device"},
      {"big", [](const std::string& p) { Put(p, std::string(1025, 'x')); }, "over the 1024 bytes limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = At(c.name);
    c.make(path);
    // A plain open of a FIFO without a writer would block, and /dev/zero has no end, so a correct
    // refusal has to come before any unbounded read.
    const auto start = std::chrono::steady_clock::now();
    const OutsideRead read = Files::ReadOutside(path, 1024);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(read.status, OutsideRead::Status::Refused);
    EXPECT_NE(read.message.find(path), std::string::npos) << read.message;
    EXPECT_NE(read.message.find(c.says), std::string::npos) << read.message;
  }
  // At the limit is still fine; a missing file is missing, not refused.
  Put(At("fits"), std::string(1024, 'x'));
  // The limit is inclusive: 1024 bytes are read, while the 1025 of the "big" case are refused.
  EXPECT_EQ(Files::ReadOutside(At("fits"), 1024).text.size(), 1024u);
  EXPECT_EQ(Files::ReadOutside(At("none"), 1024).status, OutsideRead::Status::Missing);
}

TEST_F(OutsideFiles, AFileLongerThanItsStatSizeIsReadToItsEndAndStillHeldToTheLimit) {
  // /proc files say they are empty and are not: what a file still being written looks like.
  const OutsideRead status = Files::ReadOutside("/proc/self/status", 1ull << 20);
  ASSERT_EQ(status.status, OutsideRead::Status::Read) << status.message;
  EXPECT_NE(status.text.find("Name:"), std::string::npos);
  EXPECT_NE(status.text.find("VmPeak:"), std::string::npos) << "cut short at " << status.text.size() << " bytes";
  // The reported size of zero is under any limit, so this refusal has to come from counting the
  // bytes actually read.
  const OutsideRead small = Files::ReadOutside("/proc/self/status", 64);
  EXPECT_EQ(small.status, OutsideRead::Status::Refused);
  EXPECT_NE(small.message.find("limit"), std::string::npos) << small.message;
}

TEST_F(OutsideFiles, PreferencesThatCannotBeReadAreKeptAsideNotWrittenOver) {
  // The data path is shared by the whole process, so it is put back at the end.
  const std::string before = Files::persistentDataPath();
  Files::SetPersistentDataPath(folder_.string());
  const std::string prefs = At(engine::PlayerPrefs::kFileName);
  fs::create_directory(prefs);  // cannot be read as a file, whoever runs the test
  // This marker shows later that the very same folder was moved aside, not an empty one made in
  // its place.
  Put(prefs + "/inside", "the player's");
  engine::PlayerPrefs::Reload();
  engine::Debug::Capture log;
  log.quiet = true;
  // The capture starts after Reload, so the error found below comes from this first read, which
  // falls back to the default of 7.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("volume", 7), 7);
  EXPECT_TRUE(log.ContainsError("a folder"));
  engine::PlayerPrefs::SetInt("volume", 3);
  EXPECT_TRUE(engine::PlayerPrefs::Save());
  // Lets any queued write reach the disk before the folder is searched.
  engine::BackgroundWriter::Flush();
  bool kept = false;
  // The end of the name is not fixed, so the entry is known by its prefix and by the marker inside
  // it.
  for (const auto& e : fs::directory_iterator(folder_))
    kept |= e.path().filename().string().rfind("prefs.json.unreadable-", 0) == 0 && fs::exists(e.path() / "inside");
  EXPECT_TRUE(kept);
  EXPECT_NE(Get(prefs).find("\"volume\": 3"), std::string::npos);
  // Drops the values loaded from the test's folder before the path changes back.
  engine::PlayerPrefs::Reload();
  Files::SetPersistentDataPath(before);
}

TEST_F(OutsideFiles, AppendsRefuseLinksAndCutATornLastLine) {
  const std::string log = At("events.jsonl");
  Put(At("elsewhere"), "");
  fs::create_symlink(At("elsewhere"), log);
  engine::Debug::Capture capture;
  capture.quiet = true;
  // The append must fail without following the link, so the file it points at stays empty.
  EXPECT_FALSE(Files::AppendLine(log, "{}\n"));
  EXPECT_TRUE(capture.ContainsError("symbolic link"));
  EXPECT_EQ(Get(At("elsewhere")), "");
  fs::remove(log);
  Put(log, "{\"a\":1}\n{\"b\":");  // the last write was cut short
  // The remains of "b" have no newline and are cut off before the new line is added; the complete
  // "a" line stays.
  EXPECT_TRUE(Files::AppendLine(log, "{\"c\":3}\n"));
  EXPECT_EQ(Get(log), "{\"a\":1}\n{\"c\":3}\n");
}

TEST_F(OutsideFiles, ATraceThatCouldNotBeWrittenSaysSo) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ASSERT_TRUE(engine::Trace::Open("/dev/full"));
  // Opening /dev/full works but writing to it fails for lack of space. Nothing is checked at each
  // Emit; the failure is reported by Close.
  for (int i = 0; i < 1000; ++i) engine::Trace::Emit("line", {{"i", i}});
  EXPECT_FALSE(engine::Trace::Close());
  // A new trace starts clean: the earlier failure does not carry over to its Close.
  ASSERT_TRUE(engine::Trace::Open(At("trace.jsonl")));
  engine::Trace::Emit("line");
  EXPECT_TRUE(engine::Trace::Close());
}

TEST_F(OutsideFiles, TheBackgroundWriterLandsTheLatestVersionOfEachFileInOrder) {
  // Switches to queued writes for this test; the setting is shared, so the last line turns
  // immediate writing back on.
  engine::BackgroundWriter::SetWriteAtOnce(false);
  std::vector<std::string> landed;
  Files::SetWriteObserver([&](const std::string& path, std::string_view text) {
    landed.push_back(fs::path(path).filename().string() + "=" + std::string(text));
  });
  engine::BackgroundWriter::Write(At("a"), "1");
  engine::BackgroundWriter::Write(At("b"), "1");
  engine::BackgroundWriter::Write(At("a"), "2");  // in the same frame: replaces the first
  EXPECT_FALSE(fs::exists(At("a")));              // nothing before the frame is over
  EXPECT_EQ(engine::BackgroundWriter::Waiting(At("a")), "2") << "a reader sees the version on its way";
  engine::BackgroundWriter::Flush();
  // The second write of "a" also takes a later place in the queue: "b" lands first, and "a" lands
  // once, as "2".
  EXPECT_EQ(landed, (std::vector<std::string>{"b=1", "a=2"}));
  EXPECT_EQ(Get(At("a")), "2");
  // The parent folder does not exist, so the write cannot succeed. The failure is looked up
  // afterwards by path.
  engine::BackgroundWriter::Write(At("missing-folder/x"), "1");
  engine::BackgroundWriter::Flush();
  EXPECT_TRUE(engine::BackgroundWriter::Failed(At("missing-folder/x")));
  // The observer refers to the local list, so it must be removed before the test returns.
  Files::SetWriteObserver(nullptr);
  engine::BackgroundWriter::SetWriteAtOnce(true);
}

}  // namespace
