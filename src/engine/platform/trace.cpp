#include "engine/platform/trace.h"

#include <cmath>
#include <functional>

#include "engine/core/world.h"

namespace engine {

namespace {
struct Sink {
  std::FILE* file = nullptr;
  bool owned = false;
  std::function<void(const Json&)> observer;
};
Sink& TheSink() {
  static Sink sink;
  return sink;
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
  s.file = std::fopen(target.c_str(), "w");
  s.owned = s.file != nullptr;
  return s.file != nullptr;
}

void Trace::Close() {
  Sink& s = TheSink();
  if (s.file && s.owned) std::fclose(s.file);
  else if (s.file) std::fflush(s.file);
  s.file = nullptr;
  s.owned = false;
}

bool Trace::enabled() { return TheSink().file != nullptr || static_cast<bool>(TheSink().observer); }

void Trace::Emit(std::string_view event, const Json& values) {
  Sink& s = TheSink();
  if (!s.file && !s.observer) return;
  Json line = Json::object();
  const World* w = World::Current();
  line["frame"] = w ? w->time().frameCount : 0;
  // Rounded so the text stays short and stable.
  line["t"] = w ? std::round(static_cast<double>(w->time().time) * 10000.0) / 10000.0 : 0.0;
  line["event"] = std::string(event);
  for (auto it = values.begin(); it != values.end(); ++it) line[it.key()] = it.value();
  if (s.observer) s.observer(line);
  if (s.file) {
    const std::string text = line.dump();
    std::fputs(text.c_str(), s.file);
    std::fputc('\n', s.file);
  }
}

void Trace::SetObserver(std::function<void(const Json&)> observer) { TheSink().observer = std::move(observer); }

}  // namespace engine
