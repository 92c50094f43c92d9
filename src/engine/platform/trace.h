#pragma once
// The trace: one JSON object a line (frame, game time, event and its values). The same run with
// the same seed, dt and input gives the same trace, so it serves as replay log, bug report and
// test oracle.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/serialization/json.h"

namespace engine {

// The frame and game time a trace line is stamped with.
struct TraceStamp {
  int frame = 0;
  float time = 0;
};

class Trace {
 public:
  // Where lines get their stamp; the world installs its own. Without one, frame 0 at time 0.
  using StampSource = TraceStamp (*)();
  static void SetStampSource(StampSource source);
  // "-" writes to standard output. False if the file cannot be opened (a FIFO with no reader
  // is refused at once, never waited on).
  static bool Open(const std::string& target);
  // False if any line could not be written (a full disk, a closed pipe).
  static bool Close();
  static bool enabled();
  // Writes {"frame":..,"t":..,"event":name, ...values}. Does nothing when the trace is off.
  static void Emit(std::string_view event, const Json& values = Json::object());
  // Texts of the trace name the folder `path` as `alias` ("<data>"), so that the same run in
  // another folder gives the same trace. Empty `path` to stop.
  static void HidePath(std::string path, std::string alias);
  // A sink for tests: every emitted line is also handed here.
  static void SetObserver(std::function<void(const Json&)> observer);
};

}  // namespace engine
