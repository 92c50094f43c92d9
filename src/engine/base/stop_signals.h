#pragma once
// SIGINT and SIGTERM ask the frame loop to stop instead of ending the process where it stands,
// so that the game saves and the trace is flushed. The handler only records the signal; the
// loop asks for it once a frame. A second signal ends the process at once, as by default.

namespace engine {

class StopSignals {
 public:
  static void Install();
  // The signal received since Install, or 0.
  static int Received();
  // "SIGINT", "SIGTERM".
  static const char* Name(int signal);
};

}  // namespace engine
