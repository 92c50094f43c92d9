#pragma once
// Whole-file access for saves, preferences and content. Writes are atomic: a crash, kill or
// power loss at any moment leaves either the old or the new file, never a mix.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
 public:
  static std::optional<std::string> ReadAllText(const std::string& path);
  // Temporary file in the same folder, flush, fsync, rename over the target, fsync the folder.
  // On failure logs an error, leaves the old file in place and returns false.
  static bool WriteAllTextAtomic(const std::string& path, std::string_view text);
  // Removes the temporary files that a write cut short (a kill before its rename) left in
  // `folder`: only names of WriteAllTextAtomic's own pattern. Returns the names removed.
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
