/*
 * Writes trace events as lines of JSON to a file or standard output, and hands them to an observer
 * if one is set. All state sits in one static Sink: Open and Close manage its file, the setters
 * fill in the stamp source, observer and path alias, and Emit combines them into a line.
 */
#include "engine/platform/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>

namespace engine {

namespace {
struct Sink {
  std::FILE* file = nullptr;
  bool owned = false;
  std::function<void(const Json&)> observer;
  std::string hiddenPath, alias;
  Trace::StampSource stamp = nullptr;
};
Sink& TheSink() {
  static Sink sink;
  return sink;
}
bool IsPathChar(char c) { return c != ' ' && c != '(' && c != '\'' && c != '"' && c != '\t' && c != '\n'; }

// Each mention of `path` as a whole path or a folder of one ("<path>" or "<path>/..."), as alias.
std::string ReplacePath(const std::string& text, const std::string& path, const std::string& alias) {
  if (path.empty()) return text;
  std::string out;
  size_t from = 0;
  // With path "/data" and alias "DATA", the text "/data/a /database" becomes "DATA/a /database":
  // the second match runs on into a longer name and is left alone.
  for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + 1)) {
    const size_t end = at + path.size();
    const bool starts = at == 0 || !IsPathChar(text[at - 1]);
    const bool ends = end == text.size() || text[end] == '/' || !IsPathChar(text[end]);
    // The search moves on by one character, so a match may overlap one already replaced; at < from
    // skips it.
    if (!starts || !ends || at < from) continue;
    out.append(text, from, at - from).append(alias);
    from = end;
  }
  return from == 0 ? text : out.append(text, from, std::string::npos);
}
}  // namespace

bool Trace::Open(const std::string& target) {
  Close();
  Sink& s = TheSink();
  if (target == "-") {
    s.file = stdout;
    s.owned = false;
    return true;
  }
  // O_NONBLOCK makes opening a FIFO without a reader fail instead of hanging. O_CLOEXEC keeps the
  // descriptor out of programs started later, and O_NOCTTY stops a terminal from becoming the
  // controlling one.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return false;
  // Writes block as usual once open: a reader that is slow must not lose lines.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  s.file = ::fdopen(fd, "w");
  // On success the stream owns the descriptor and fclose closes it; on failure it must be closed
  // here.
  if (!s.file) ::close(fd);
  s.owned = s.file != nullptr;
  return s.file != nullptr;
}

bool Trace::Close() {
  Sink& s = TheSink();
  bool ok = true;
  if (s.file) {
    // Buffered lines may fail only when flushed, so the flush comes first; ferror then also
    // reports failures from earlier writes. Standard output is flushed but not closed.
    ok = std::fflush(s.file) == 0 && !std::ferror(s.file);
    if (s.owned && std::fclose(s.file) != 0) ok = false;
  }
  s.file = nullptr;
  s.owned = false;
  return ok;
}

bool Trace::enabled() { return TheSink().file != nullptr || static_cast<bool>(TheSink().observer); }

void Trace::Emit(std::string_view event, const Json& values) {
  Sink& s = TheSink();
  if (!s.file && !s.observer) return;
  Json line = Json::object();
  const TraceStamp stamp = s.stamp ? s.stamp() : TraceStamp{};
  line["frame"] = stamp.frame;
  // Rounded so the text stays short and stable.
  line["t"] = std::round(static_cast<double>(stamp.time) * 10000.0) / 10000.0;
  line["event"] = std::string(event);
  // Copied after the stamp, so a value named "frame", "t" or "event" replaces the one set above.
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (it.value().is_string() && !s.hiddenPath.empty())
      line[it.key()] = ReplacePath(it.value().get<std::string>(), s.hiddenPath, s.alias);
    else
      line[it.key()] = it.value();
  }
  // The observer gets the JSON object itself, with paths already replaced, even when no file is
  // open.
  if (s.observer) s.observer(line);
  if (s.file) {
    // Texts from files or input may hold bytes that are not UTF-8: written as U+FFFD.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::fputs(text.c_str(), s.file);
    std::fputc('\n', s.file);
  }
}

void Trace::HidePath(std::string path, std::string alias) {
  Sink& s = TheSink();
  s.hiddenPath = std::move(path);
  s.alias = std::move(alias);
}

void Trace::SetStampSource(StampSource source) { TheSink().stamp = source; }

void Trace::SetObserver(std::function<void(const Json&)> observer) { TheSink().observer = std::move(observer); }

}  // namespace engine
