#pragma once
// Debug log at two levels through SDL_Log, with an in-memory capture for tests and a tap the
// trace uses. Every logged text is made valid UTF-8 first (bad bytes become U+FFFD).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);  // information level, marked as a warning
  static void LogError(std::string_view text);

  // Everything logged while a capture lives is also kept in it. Captures nest.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    bool ContainsError(std::string_view text) const;
    void Clear() { lines_.clear(); }
    // When true (the default), captured lines are not printed.
    bool quiet = true;

   private:
    friend class Debug;
    std::vector<LogLine> lines_;
    Capture* outer_ = nullptr;
  };

  // Observer of every line (the trace uses it). Empty to remove.
  static void SetTap(std::function<void(LogLevel, std::string_view)> tap);
  static void SetMuted(bool muted);

 private:
  static void Write(LogLevel level, std::string_view text);
};

}  // namespace engine
