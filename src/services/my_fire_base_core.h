#pragma once
// The analytics wrapper. Until an analytics service is wired in, an event goes to the debug
// log and to the trace as an "analytics" line, so runs can be checked for what they report.

#include <string_view>

namespace quillbox {

class MyFireBaseCore {
 public:
  static void LogEvent(std::string_view text);
};

}  // namespace quillbox
