/*
 * Sends each log line to the live captures, then to the tap, then to SDL unless printing is off.
 * Captures form a stack linked through outer_, with Top as the innermost.
 */
#include "engine/base/log.h"

#include <SDL.h>

#include "engine/base/utf8.h"

namespace engine {

namespace {
Debug::Capture*& Top() {
  static Debug::Capture* top = nullptr;
  return top;
}
std::function<void(LogLevel, std::string_view)>& Tap() {
  static std::function<void(LogLevel, std::string_view)> tap;
  return tap;
}
bool& Muted() {
  static bool muted = false;
  return muted;
}
}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
// Logged at Info level, so ContainsError doesn't find warnings.
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Info, std::string("Warning: ") + std::string(text)); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view raw) {
  // Logged texts quote files, paths and input, which may hold any bytes.
  const std::string valid = ValidUtf8(raw);
  const std::string_view text = valid;
  bool print = !Muted();
  // Every nested capture gets the line, and one quiet capture anywhere in the chain stops the
  // printing. Muting stops only printing, not captures or the tap.
  for (Capture* c = Top(); c; c = c->outer_) {
    c->lines_.push_back({level, std::string(text)});
    if (c->quiet) print = false;
  }
  if (Tap()) Tap()(level, text);
  if (!print) return;
  if (level == LogLevel::Error)
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", valid.c_str());
  else
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", valid.c_str());
}

void Debug::SetTap(std::function<void(LogLevel, std::string_view)> tap) { Tap() = std::move(tap); }
void Debug::SetMuted(bool muted) { Muted() = muted; }

// outer_ takes the old top before the body replaces it; the destructor puts it back.
Debug::Capture::Capture() : outer_(Top()) { Top() = this; }
Debug::Capture::~Capture() {
  // Captures are scoped, so the innermost is always the one going away.
  Top() = outer_;
}

// Searches line by line, so a text spread over two lines isn't found.
bool Debug::Capture::Contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

bool Debug::Capture::ContainsError(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
