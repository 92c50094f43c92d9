#pragma once
// Whole-file access for saves, preferences and content. Writes are atomic: a crash, kill or
// power loss at any moment leaves either the old or the new file, never a mix.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What reading a file from outside gave: its text, nothing (no such file), or a refusal with
// the reason (not a regular file, over its size limit, not readable).
struct OutsideRead {
  enum class Status { Read, Missing, Refused };
  Status status = Status::Missing;
  std::string text;
  std::string message;  // for Refused: names the file and says why
};

class Files {
 public:
  // Size limits of the kinds of file read from outside, generous for real content.
  static constexpr std::uint64_t kContentLimit = 512ull << 20;      // level data, scripts, assets
  static constexpr std::uint64_t kSaveLimit = 16ull << 20;          // data.bin, prefs.json
  static constexpr std::uint64_t kSettingsLimit = 1ull << 20;       // ads.json
  static constexpr std::uint64_t kRemoteConfigLimit = 64ull << 20;  // --remote-config

  // The one way to read a file that came from outside: opened without blocking (a FIFO never
  // holds the caller), regular files only, at most `limit` bytes.
  static OutsideRead ReadOutside(const std::string& path, std::uint64_t limit);
  // ReadOutside, with a refusal logged as an error; nothing for a missing or refused file.
  static std::optional<std::string> ReadAllText(const std::string& path, std::uint64_t limit = kContentLimit);
  // Temporary file in the same folder, flush, fsync, rename over the target, fsync the folder.
  // On failure logs an error (or, given `error`, puts it there), leaves the old file in place
  // and returns false.
  static bool WriteAllTextAtomic(const std::string& path, std::string_view text, std::string* error = nullptr);
  // Removes the temporary files that a write cut short (a kill before its rename) left in
  // `folder`: only names of WriteAllTextAtomic's own pattern. Returns the names removed.
  // Appends `line` (ending in a newline) to a log file of ours: never through a symbolic link nor
  // to anything but a regular file; a last line left unfinished (a full disk, a kill) is cut
  // first, and a write that fails is taken back whole. False, with an error, if it failed.
  static bool AppendLine(const std::string& path, std::string_view line);
  static std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder);
  static bool Exists(const std::string& path);
  static bool IsDirectory(const std::string& path);
  static bool CreateDirectories(const std::string& path);
  // Moves a file aside (rename); false if it could not.
  static bool Move(const std::string& from, const std::string& to);
  static std::string Combine(std::string_view a, std::string_view b);
  static std::vector<std::string> ListFiles(const std::string& folder, std::string_view extension = {});

  // The folder for saves and preferences (SDL's per-user folder, or --data-dir).
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // The installed content folder ("assets" next to the program).
  static const std::string& dataPath();
  static void SetDataPath(std::string path);

  // Told after the files on disk changed (an atomic write, a move, an append), so that a
  // platform that keeps them in a store of its own (the browser's) can make the change lasting.
  static void SetChangeHook(std::function<void()> hook);
  static void NoteChanged();

  // Test hook: called at each step of an atomic write ("written", "synced", "renamed"); it may
  // end the process to simulate a crash at that point.
  static void SetWriteStepHook(std::function<void(std::string_view step)> hook);
  // Test hook: told of each atomic write (the target and the whole text) before it begins.
  static void SetWriteObserver(std::function<void(const std::string& path, std::string_view text)> observer);
};

}  // namespace engine
