#pragma once
// Writes saves and preferences off the frame. Each write is still atomic (Files::
// WriteAllTextAtomic: temporary file, fsync, rename, fsync of the folder) and they land in the
// order they were asked for; a newer version of a file replaces one still waiting, so the latest
// version is always the one that lands. The writes asked for in a frame are handed to the writer
// at its end (HandOver), so a file changed several times in one frame is written once. Without
// threads (the browser build) the hand-over writes them itself.

#include <optional>
#include <string>

namespace engine {

class BackgroundWriter {
 public:
  // Queues `text` for `path`, to be written after the next HandOver; true. A failure is logged
  // by the writer and seen by Failed(). Written at once, with its result, under SetWriteAtOnce.
  static bool Write(const std::string& path, std::string text);
  // End of a frame: what the frame asked for goes to the writer (or, without threads, is written).
  static void HandOver();
  // Hands over and waits until every queued write has landed (exit, going to the background, a
  // stop signal).
  static void Flush();
  // The newest version of `path` asked for and not yet landed, if any: what a reader of the
  // file must see, without waiting for the disk.
  static std::optional<std::string> Waiting(const std::string& path);
  // Whether the last write of `path` that landed failed (cleared by a later one that works).
  static bool Failed(const std::string& path);
  // Writes queued and not yet landed.
  static int Pending();
  // Tests of code that writes and at once reads back: every Write lands before it returns.
  static void SetWriteAtOnce(bool atOnce);
};

}  // namespace engine
