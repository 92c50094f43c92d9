#pragma once
// The last runs, kept as recordings in the data folder (replays/run-NNNNNN.rec) so that a
// player's report can carry the run that went wrong. The newest few are always kept, older ones
// while they fit a small budget; the rest go, oldest first, when a run begins. Each is written
// as the saves are (off the frame, temporary file and rename): a kill leaves the old or the new
// version of a recording, never a broken one.

#include <cstdint>
#include <string>

namespace quillbox {

class RunArchive {
 public:
  static constexpr int kKeepNewest = 5;                    // always, whatever their size
  static constexpr int kKeepAtMost = 10;                   // with older ones that fit the budget
  static constexpr std::uint64_t kBudgetBytes = 4u << 20;  // all of them together

  // This run's file in `folder` (made if missing): the number after the newest there. Older
  // recordings beyond what is kept are removed, and temporary files left by a cut write.
  explicit RunArchive(std::string folder);
  const std::string& path() const { return path_; }
  // Queues the recording so far on the background writer (the latest version lands).
  void Keep(std::string text) const;

  static std::string FolderIn(const std::string& dataFolder);

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace quillbox
